// Starting, reading and waiting for the disassembler.
#include "ndisasm_run.h"

#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

#include "fd_lines.h"
#include "frame/piped_child.h"

namespace vx4list {

namespace {

// "0x%llx", as the disassembler reads its origin.
std::string origin_word(uint64_t value)
{
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return "0x" + std::string(digits, static_cast<size_t>(end - digits));
}

// The child and the read end of its pipe; whatever way the run ends, the
// pipe is closed and the child waited for, so none is left behind.
class running_child {
public:
    ~running_child()
    {
        if (read_fd >= 0)
            ::close(read_fd);
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            wait();
        }
    }

    // True when the child ended with exit status 0.
    bool wait()
    {
        const bool ok = frame::wait_for_success(pid);
        pid = -1;
        return ok;
    }

    pid_t pid = -1;
    int read_fd = -1;
};

}  // namespace

std::vector<std::string> ndisasm_arguments(const ndisasm_request& request)
{
    std::vector<std::string> words{"ndisasm", "-b", "16", "-o", origin_word(request.origin)};
    if (request.skip > 0) {
        words.push_back("-e");
        words.push_back(std::to_string(request.skip));
    }
    // A name that begins with '-' would be read as an option.  Any other
    // stays as it is, so that a name as long as the system allows still
    // opens.
    words.push_back(request.path.starts_with('-') ? "./" + request.path : request.path);
    return words;
}

bool run_ndisasm(const ndisasm_request& request, const std::function<bool(std::string_view)>& each_line)
{
    // Its complaints would only repeat ours: the run ends with our message.
    const std::optional<frame::piped_child> started = frame::start_piped_child(
        {.words = ndisasm_arguments(request), .piped = frame::piped_stream::output, .others_to_null = true});
    if (!started)
        return false;
    running_child child;
    child.pid = started->pid;
    child.read_fd = started->fd;
    // A larger pipe lets the child run ahead with fewer switches between
    // the two; where the system refuses, the default size serves.
    ::fcntl(child.read_fd, F_SETPIPE_SZ, 1 << 20);

    fd_lines lines(child.read_fd);
    for (;;) {
        std::string_view line;
        const fd_lines::result r = lines.next(line);
        if (r == fd_lines::result::end)
            break;
        // The guard closes the pipe and stops the child.
        if (r == fd_lines::result::failed || !each_line(line))
            return false;
    }
    ::close(child.read_fd);
    child.read_fd = -1;
    return child.wait();
}

}  // namespace vx4list
