// Starts a program and reports its peak resident size: run as
//     vx_peak_launcher RESULT-FILE PROGRAM ARGS...
// it forks, runs PROGRAM in the child, waits, and writes "STATUS PEAK-KB"
// to RESULT-FILE (STATUS is the exit status, -1 when the program did not
// exit).  A child's peak counts the pages its parent held when it forked,
// so a benchmark, which holds its inputs, measures through this small
// process instead of forking itself.
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 2;
    std::FILE* result = std::fopen(argv[1], "w");
    if (!result)
        return 2;
    std::fprintf(result, "%d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss);
    return std::fclose(result) == 0 ? 0 : 2;
}
