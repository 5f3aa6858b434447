// Spawns a built program in a scratch directory and collects what it leaves.
#include "run_program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a program in a directory filled with the caller's files, talks to it through three pipes,
// and returns its output, status and the files found afterwards. Words and environment are
// prepared before the fork, leaving the child to wire up descriptors, apply limits and exec. The
// parent serves the pipes until both outputs close, then reaps the child, and reads the directory
// last, when the program can no longer change it.
extern char** environ;

namespace test_support {
namespace fs = std::filesystem;

std::string program_path(const std::string& name) { return std::string(VX_BIN_DIR) + "/" + name; }

namespace {

// Each search starts again at the front, so `dir` must not itself contain "$DIR", or the loop
// would not end.
std::string replace_dir(std::string text, const std::string& dir)
{
    for (size_t at; (at = text.find("$DIR")) != std::string::npos;)
        text.replace(at, 4, dir);
    return text;
}

std::vector<std::string> build_environment(const std::vector<std::string>& extra, const std::string& dir)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    for (const std::string& add : extra) {
        std::string entry = replace_dir(add, dir);
        // The key keeps its '=', so "PATH=" does not match an inherited "PATHS=x". Additions must
        // have the form NAME=value.
        std::string key = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (std::string& have : env)
            if (have.compare(0, key.size(), key) == 0) {
                have = entry;
                replaced = true;
            }
        if (!replaced)
            env.push_back(entry);
    }
    return env;
}

void write_file(const fs::path& path, const std::string& bytes)
{
    // A name such as "sub/a.txt" needs its directory made first.
    fs::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f)
        throw std::runtime_error("cannot write fixture " + path.string());
}

std::string read_file(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

// Makes the scratch directory and its extra entries, then leaves the run to run_program_in. The
// files have been read into the result before the directory is removed, and `dir` lives on as
// text.
program_run run_program(const std::string& program, const std::vector<std::string>& args,
                        const run_setup& setup, const other_entries& entries)
{
    char templ[] = "/tmp/vx4test.XXXXXX";
    if (!mkdtemp(templ))
        throw std::runtime_error("mkdtemp failed");
    const std::string dir = templ;
    for (const std::string& name : entries.dirs)
        fs::create_directories(fs::path(dir) / name);
    for (const auto& [name, target] : entries.links)
        fs::create_symlink(target, fs::path(dir) / name);
    program_run run = run_program_in(dir, program, args, setup);
    fs::remove_all(dir);
    return run;
}

program_run run_program_in(const std::string& dir, const std::string& program,
                           const std::vector<std::string>& args, const run_setup& setup,
                           const run_limits& limits)
{
    for (const auto& [name, bytes] : setup.files)
        write_file(fs::path(dir) / name, bytes);
    // The mode is 0755; the files must exist by now, so this follows the writing.
    for (const std::string& name : setup.executables)
        fs::permissions(fs::path(dir) / name, fs::perms::owner_all | fs::perms::group_read |
                                                  fs::perms::group_exec | fs::perms::others_read |
                                                  fs::perms::others_exec);

    std::vector<std::string> argv_text{program_path(program)};
    for (const std::string& arg : args)
        argv_text.push_back(replace_dir(arg, dir));
    std::vector<std::string> env_text = build_environment(setup.env, dir);
    // These arrays point into the strings above, which must stay unchanged until the exec.
    std::vector<char*> argv, envp;
    for (auto& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env_text)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe))
        throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        // The copies on 0, 1 and 2 remain. A leftover write end of the input pipe would keep the
        // program from ever seeing end of file.
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
            close(fd);
        if (!limits.stdout_path.empty()) {
            // Replacing descriptor 1 drops the child's last hold on the output pipe, so the parent
            // reads end of file there and `out` stays empty.
            int fd = open(limits.stdout_path.c_str(), O_WRONLY);
            if (fd < 0 || dup2(fd, 1) < 0)
                _exit(127);
            close(fd);
        }
        if (limits.file_size_limit > 0) {
            // A write past the limit then fails with EFBIG instead of killing.
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit {limits.file_size_limit, limits.file_size_limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(127);
        }
        // The parent ignores SIGPIPE from its first run on, and that would pass through fork and
        // exec to later programs.
        signal(SIGPIPE, SIG_DFL);
        if (chdir(dir.c_str()) == 0)
            execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // While the parent held these write ends, the reads below would not reach end of file and the
    // loop would not finish.
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);

    // Feed standard input and drain both outputs together so that no pipe fills up.
    program_run run;
    run.dir = dir;
    size_t fed = 0;
    int in_fd = in_pipe[1], out_fd = out_pipe[0], err_fd = err_pipe[0];
    // With no input the program meets end of file at once.
    if (setup.input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    // A program that exits without reading its input then makes the write fail with EPIPE instead
    // of killing the test process.
    signal(SIGPIPE, SIG_IGN);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.timeout_ms);
    // Closed descriptors are set to -1, which poll skips. Input left unsent does not keep the loop
    // going.
    while (out_fd >= 0 || err_fd >= 0) {
        struct pollfd p[3] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}, {in_fd, POLLOUT, 0}};
        int wait_ms = -1;
        // After the kill the wait has no limit again: the loop goes on to collect what is still in
        // the pipes until they close.
        if (limits.timeout_ms > 0 && !run.timed_out) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // A passed deadline would give a negative number, which poll takes as waiting for
            // ever; 0 makes it return at once.
            wait_ms = static_cast<int>(std::max<int64_t>(0, left.count()));
        }
        const int ready = poll(p, 3, wait_ms);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (ready == 0) {
            kill(pid, SIGKILL);
            run.timed_out = true;
            continue;
        }
        char buf[65536];
        for (int i = 0; i < 2; ++i) {
            int& fd = i == 0 ? out_fd : err_fd;
            // A hang-up can arrive with bytes still in the pipe, so the end is taken from a read
            // of 0, not from the event.
            if (fd >= 0 && (p[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                ssize_t n = read(fd, buf, sizeof buf);
                if (n > 0)
                    (i == 0 ? run.out : run.err).append(buf, static_cast<size_t>(n));
                else if (n == 0 || errno != EINTR) {
                    close(fd);
                    fd = -1;
                }
            }
        }
        if (in_fd >= 0 && (p[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(in_fd, setup.input.data() + fed, setup.input.size() - fed);
            if (n > 0)
                fed += static_cast<size_t>(n);
            // Closing after the last byte gives the program its end of file; a failed write gives
            // up on the rest.
            if ((n < 0 && errno != EINTR) || fed == setup.input.size()) {
                close(in_fd);
                in_fd = -1;
            }
        }
    }
    if (in_fd >= 0)
        close(in_fd);
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    // A program killed by SIGKILL, signal 9, gives 137.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);

    // Directories and symbolic links are left out, and names are relative to `dir`, to match the
    // keys of the files put in.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && !entry.is_symlink())
            run.files[fs::relative(entry.path(), dir).string()] = read_file(entry.path());
    return run;
}

// "a\n\nb\n" gives "a", "" and "b": a final line end adds no empty line, and an empty text has no
// lines.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string visible(const std::string& bytes)
{
    std::string text;
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        // The escape is followed by a real line break, so that a failing comparison can be read
        // line by line.
        if (c == '\n')
            text += "\\n\n";
        else if (c == '\t')
            text += "\\t";
        else if (c == '\\')
            text += "\\\\";
        else if (c >= 0x20 && c < 0x7F)
            text += static_cast<char>(c);
        else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        }
    }
    return text;
}

}  // namespace test_support
