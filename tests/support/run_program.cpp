// Spawns a built program in a scratch directory and collects what it leaves.
#include "run_program.h"

#include "child_process.h"
#include "file_bytes.h"
#include "scratch_dir.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support {
namespace fs = std::filesystem;

std::string program_path(const std::string& name) { return std::string(VX_BIN_DIR) + "/" + name; }

namespace {

std::string replace_dir(std::string text, const std::string& dir)
{
    for (size_t at; (at = text.find("$DIR")) != std::string::npos;)
        text.replace(at, 4, dir);
    return text;
}

// Both ends of a pipe, closed when it goes unless taken.
struct pipe_ends {
    int fd[2] = {-1, -1};
    pipe_ends()
    {
        if (pipe2(fd, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
    }
    ~pipe_ends() { close_end(0), close_end(1); }
    pipe_ends(const pipe_ends&) = delete;
    pipe_ends& operator=(const pipe_ends&) = delete;
    void close_end(int end)
    {
        if (fd[end] >= 0)
            close(fd[end]);
        fd[end] = -1;
    }
};

}  // namespace

program_run run_program(const std::string& program, const std::vector<std::string>& args,
                        const run_setup& setup, const other_entries& entries)
{
    const scratch_dir scratch;
    const std::string dir = scratch.path().string();
    for (const std::string& name : entries.dirs)
        fs::create_directories(fs::path(dir) / name);
    for (const auto& [name, target] : entries.links)
        fs::create_symlink(target, fs::path(dir) / name);
    return run_program_in(dir, program, args, setup);
}

program_run run_program_in(const std::string& dir, const std::string& program,
                           const std::vector<std::string>& args, const run_setup& setup,
                           const run_limits& limits)
{
    for (const auto& [name, bytes] : setup.files)
        write_file(fs::path(dir) / name, bytes);
    for (const std::string& name : setup.executables)
        fs::permissions(fs::path(dir) / name, fs::perms::owner_all | fs::perms::group_read |
                                                  fs::perms::group_exec | fs::perms::others_read |
                                                  fs::perms::others_exec);

    child_options child;
    child.argv.push_back(program_path(program));
    for (const std::string& arg : args)
        child.argv.push_back(replace_dir(arg, dir));
    for (const std::string& entry : setup.env)
        child.env.push_back(replace_dir(entry, dir));
    child.dir = dir;
    child.file_size_limit = limits.file_size_limit;

    pipe_ends in_pipe, out_pipe, err_pipe;
    int stdout_file = -1;
    if (!limits.stdout_path.empty()) {
        stdout_file = open(limits.stdout_path.c_str(), O_WRONLY | O_CLOEXEC);
        if (stdout_file < 0)
            throw std::runtime_error("cannot open " + limits.stdout_path);
    }
    child.std_fds = {in_pipe.fd[0], stdout_file >= 0 ? stdout_file : out_pipe.fd[1], err_pipe.fd[1]};
    const pid_t pid = start_child(child);
    if (stdout_file >= 0)
        close(stdout_file);
    in_pipe.close_end(0);
    out_pipe.close_end(1);
    err_pipe.close_end(1);

    // Feed standard input and drain both outputs together so that no pipe fills up.
    program_run run;
    run.dir = dir;
    size_t fed = 0;
    int& in_fd = in_pipe.fd[1];
    int& out_fd = out_pipe.fd[0];
    int& err_fd = err_pipe.fd[0];
    if (setup.input.empty())
        in_pipe.close_end(1);
    signal(SIGPIPE, SIG_IGN);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.timeout_ms);
    while (out_fd >= 0 || err_fd >= 0) {
        struct pollfd p[3] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}, {in_fd, POLLOUT, 0}};
        int wait_ms = -1;
        if (limits.timeout_ms > 0 && !run.timed_out) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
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
            pipe_ends& from = i == 0 ? out_pipe : err_pipe;
            if (from.fd[0] >= 0 && (p[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                ssize_t n = read(from.fd[0], buf, sizeof buf);
                if (n > 0)
                    (i == 0 ? run.out : run.err).append(buf, static_cast<size_t>(n));
                else if (n == 0 || errno != EINTR)
                    from.close_end(0);
            }
        }
        if (in_fd >= 0 && (p[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(in_fd, setup.input.data() + fed, setup.input.size() - fed);
            if (n > 0)
                fed += static_cast<size_t>(n);
            if ((n < 0 && errno != EINTR) || fed == setup.input.size())
                in_pipe.close_end(1);
        }
    }
    in_pipe.close_end(1);
    run.status = wait_child(pid);

    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && !entry.is_symlink())
            run.files[fs::relative(entry.path(), dir).string()] = read_file(entry.path());
    return run;
}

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
