// Starts, feeds and stops a private print scheduler in a temporary directory.
#include "private_spooler.h"

#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace printing_test {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string queue = "vx4test";

// The backend: the scheduler runs it with the job file as its sixth argument
// (or the job on standard input). It writes each job under a hidden name and
// renames it when complete, so a job-N file is always whole.
const std::string backend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Job capture"'; exit 0; fi
jobs=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then cat -- "$6"; else cat; fi > "$jobs/.job-$1" && mv -- "$jobs/.job-$1" "$jobs/job-$1"
)";

// An executable named `name`: on PATH, or in the system directories that
// hold the scheduler and its administration tool.
std::string find_tool(const std::string& name, bool system_dirs)
{
    if (std::optional<std::string> found = test_support::find_on_path(name))
        return *found;
    if (system_dirs)
        for (const std::string dir : {"/usr/sbin", "/sbin", "/usr/local/sbin"})
            if (access((dir + "/" + name).c_str(), X_OK) == 0)
                return dir + "/" + name;
    return "";
}

void write_file(const fs::path& path, const std::string& text, fs::perms mode)
{
    test_support::write_file(path, text);
    fs::permissions(path, mode);
}

// Starts argv[0] with its output appended to `log`. The child gets SIGTERM
// when this process dies, so no scheduler outlives a crashed test.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log)
{
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    pid_t pid = -1;
    if (in >= 0 && out >= 0) {
        test_support::child_options child;
        child.argv = args;
        child.env = env;
        child.std_fds = {in, out, out};
        child.ends_with_parent = true;
        pid = test_support::start_child(child);
    }
    for (int fd : {in, out})
        if (fd >= 0)
            close(fd);
    return pid;
}

bool accepts_connections(const std::string& socket_path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path needs room for its closing NUL, which the zeroed structure supplies.
    // "/tmp/vx4spool.XXXXXX/cups.sock" has 30 characters.
    if (socket_path.size() >= sizeof addr.sun_path)
        return false;
    socket_path.copy(addr.sun_path, socket_path.size());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

}  // namespace

private_spooler::private_spooler()
{
    // Without a directory there are no logs to add to the message.
    if (!start() && !dir_.empty())
        problem_ += "\n" + log_tail();
}

private_spooler::~private_spooler()
{
    if (pid_ > 0)
        test_support::stop_child(pid_, SIGTERM, 5s);
}

bool private_spooler::fail(const std::string& what)
{
    problem_ = what;
    return false;
}

bool private_spooler::start()
{
    cupsd_ = find_tool("cupsd", true);
    lpadmin_ = find_tool("lpadmin", true);
    std::string missing;
    if (cupsd_.empty())
        missing += " cupsd (cups-daemon)";
    if (lpadmin_.empty())
        missing += " lpadmin (cups-client)";
    if (find_tool("lpr", false).empty())
        missing += " lpr on PATH (cups-bsd)";
    if (!missing.empty())
        return fail("cannot run a private print scheduler; missing:" + missing);

    // The scheduler runs its backends through the system's cups-exec helper.
    std::string exec_helper;
    for (const char* dir : {"/usr/lib/cups", "/usr/libexec/cups", "/usr/local/lib/cups"})
        if (access((std::string(dir) + "/daemon/cups-exec").c_str(), X_OK) == 0)
            exec_helper = std::string(dir) + "/daemon/cups-exec";
    if (exec_helper.empty())
        return fail("cannot run a private print scheduler: cups-exec (cups-daemon) not found");

    // Run as root, the scheduler refuses to run its children as root: they
    // run as lp, which must be able to reach the directory. The backend,
    // readable by its owner only, still runs as root and can write the jobs.
    const bool as_root = geteuid() == 0;
    if (as_root && !getpwnam("lp"))
        return fail("cannot run a private print scheduler as root without a user lp");

    scratch_ = std::make_unique<test_support::scratch_dir>(false, "vx4spool");
    dir_ = scratch_->path().string();
    const fs::path dir = dir_;
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    for (const char* sub : {"bin/backend", "bin/daemon", "spool/tmp", "cache", "log", "jobs"})
        fs::create_directories(dir / sub);
    fs::create_symlink(exec_helper, dir / "bin/daemon/cups-exec");
    write_file(dir / "bin/backend/capture", backend, fs::perms::owner_all);

    const std::string socket_path = dir_ + "/cups.sock";
    write_file(dir / "cupsd.conf",
               "Listen " + socket_path +
                   "\n"
                   "LogLevel info\n"
                   "Browsing No\n"
                   "WebInterface No\n"
                   "DefaultAuthType None\n"
                   "<Policy default>\n"
                   "  <Limit All>\n"
                   "    Order deny,allow\n"
                   "  </Limit>\n"
                   "</Policy>\n",
               fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    write_file(dir / "cups-files.conf",
               std::string(as_root ? "User lp\nGroup lp\n" : "") + "ServerRoot " + dir_ + "\nServerBin " + dir_ +
                   "/bin\nRequestRoot " + dir_ + "/spool\nTempDir " + dir_ + "/spool/tmp\nCacheDir " + dir_ +
                   "/cache\nStateDir " + dir_ + "\nErrorLog " + dir_ + "/log/error_log\nAccessLog " + dir_ +
                   "/log/access_log\nPageLog " + dir_ + "/log/page_log\nPrintcap " + dir_ + "/printcap\n",
               fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    pid_ = spawn({cupsd_, "-f", "-c", dir_ + "/cupsd.conf", "-s", dir_ + "/cups-files.conf"}, {},
                 dir_ + "/log/cupsd.out");
    if (pid_ < 0)
        return fail("fork failed");
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!accepts_connections(socket_path)) {
        if (auto status = test_support::wait_child_until(pid_, std::chrono::steady_clock::now())) {
            pid_ = -1;
            return fail("the print scheduler ended at start with status " + std::to_string(*status));
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return fail("the print scheduler did not listen within 10 s");
        std::this_thread::sleep_for(20ms);
    }

    // A queue without a driver passes jobs to the backend unchanged.
    int status = run_client({lpadmin_, "-p", queue, "-v", "capture:" + dir_ + "/jobs", "-E"}, 10s);
    if (status != 0)
        return fail("lpadmin could not create the queue (status " + std::to_string(status) + ")");
    return true;
}

int private_spooler::run_client(const std::vector<std::string>& argv, std::chrono::milliseconds timeout)
{
    pid_t pid = spawn(argv, client_env(), dir_ + "/log/clients.out");
    if (pid < 0)
        return -1;
    if (auto status = test_support::wait_child_until(pid, std::chrono::steady_clock::now() + timeout))
        return *status;
    test_support::stop_child(pid, SIGKILL, 0ms);
    return -1;
}

std::vector<std::string> private_spooler::client_env() const
{
    // LPDEST would choose the queue before PRINTER does.
    return {"CUPS_SERVER=" + dir_ + "/cups.sock", "PRINTER=" + queue, "LPDEST=" + queue};
}

std::optional<std::string> private_spooler::next_job(std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        for (const auto& entry : fs::directory_iterator(fs::path(dir_) / "jobs")) {
            std::string name = entry.path().filename().string();
            if (name.rfind("job-", 0) == 0 && taken_.insert(name).second)
                return test_support::read_file(entry.path());
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
}

std::string private_spooler::log_tail() const
{
    std::string text;
    for (const char* name : {"log/cupsd.out", "log/error_log", "log/clients.out"}) {
        std::string log = test_support::read_file(fs::path(dir_) / name);
        if (log.size() > 3000)
            log.erase(0, log.size() - 3000);
        if (!log.empty())
            text += std::string("--- ") + name + "\n" + log;
    }
    return text;
}

}  // namespace printing_test
