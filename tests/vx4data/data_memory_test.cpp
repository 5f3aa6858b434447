// Quit code 3: a label list that takes more memory than there is ends the
// run with "Not enough memory available." (in a child process whose
// address space is limited; not under the address sanitizer, which needs a
// vast one).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data_fixtures.h"
#include "extraction.h"
#include "tests/support/scratch_dir.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)

TEST(DataMemory, LabelListBeyondMemoryIsCode3)
{
    GTEST_SKIP() << "the address sanitizer cannot run in a limited address space";
}

#else

long virtual_size_kb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return std::atol(line.c_str() + 7);
    return 0;
}

bool write_all(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

TEST(DataMemory, LabelListBeyondMemoryIsCode3)
{
    test_support::scratch_dir dir(true);
    dir.write("PROG.BIN", "AB");
    {
        // A million labels, one for every location that five digits give.
        std::ofstream arg(dir.path() / "PROG.ARG", std::ios::binary);
        char line[16];
        for (unsigned v = 0; v < 0x100000; ++v) {
            std::snprintf(line, sizeof line, "W%05X\n", v);
            arg << line;
        }
    }
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const long limit_kb = virtual_size_kb() + 24 * 1024;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(pipe_fds[0]);
        struct rlimit limit {static_cast<rlim_t>(limit_kb) * 1024, static_cast<rlim_t>(limit_kb) * 1024};
        setrlimit(RLIMIT_AS, &limit);
        std::istringstream in;
        std::ostringstream out, err;
        frame::tool_streams io{in, out, err, nullptr};
        const int status = vx4data::run({"vx4data", "prog.bin"}, io);
        write_all(pipe_fds[1], std::to_string(status) + "|" + out.str() + "|" + err.str());
        _exit(0);
    }
    close(pipe_fds[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(n));
    close(pipe_fds[0]);
    int child = 0;
    waitpid(pid, &child, 0);
    EXPECT_EQ(test_support::visible(result),
              test_support::visible("1|Not enough memory available.\n|" + data_test::banner + data_test::err_prefix));
}

#endif

}  // namespace
