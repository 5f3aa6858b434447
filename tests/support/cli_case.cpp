// The runner of command-line rows.
#include "cli_case.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "child_process.h"
#include "scratch_dir.h"

namespace test_support {

// Runs one command-line row in a new scratch directory and compares what it leaves with what the
// row expects. expect_cli_case fills the directory, runs the program there through run_program_in,
// then checks dates, streams, status and files. with_spooler changes a row before it is run, while
// with_dir fills in the expected texts afterwards, turning "$DIR/x" into "/TMP/AB/x" for a
// directory /tmp/ab. unreadable_target supplies the file that a row's unreadable names link to.
std::string with_dir(std::string text, std::string dir)
{
    for (char& ch : dir)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    for (size_t at; (at = text.find("$DIR")) != std::string::npos;)
        text.replace(at, 4, dir);
    return text;
}

cli_case with_spooler(cli_case c, const std::string& lpr)
{
    if (lpr.empty()) {
        c.with.env.push_back("PATH=$DIR/none");
        return c;
    }
    // As part of the row's files the script is written before the run and also expected unchanged
    // after it.
    c.files["bin/lpr"] = lpr;
    c.with.env.push_back("PATH=$DIR/bin:/usr/bin:/bin");
    c.with.executables.push_back("bin/lpr");
    return c;
}

std::optional<std::string> unreadable_target(const std::filesystem::path& dir)
{
    const std::filesystem::path locked = dir / ".locked";
    write_file(locked, "x");
    chmod(locked.c_str(), 0);
    // Trying the open is the real test, since mode 0 does not stop root; if it succeeds, the file
    // is of no use and is removed.
    const int fd = open(locked.c_str(), O_RDONLY);
    if (fd < 0)
        return locked.string();
    close(fd);
    std::filesystem::remove(locked);
    const char* write_only = "/proc/sys/vm/compact_memory";
    const int kfd = open(write_only, O_RDONLY);
    // Only a refusal counts: a kernel without this file fails with another error and gives
    // nothing.
    if (kfd < 0 && errno == EACCES)
        return std::string(write_only);
    if (kfd >= 0)
        close(kfd);
    return std::nullopt;
}

namespace {

// A moment in the past with a nanosecond part, so that any write would show.
constexpr struct timespec long_ago = {1000000000, 123456789};

bool same_time(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// If the file is gone, the zeroed `st` gives a time that differs from long_ago, so the check fails
// rather than passes.
struct timespec modified(const std::filesystem::path& file)
{
    struct stat st {};
    stat(file.c_str(), &st);
    return st.st_mtim;
}

}  // namespace

void expect_cli_case(const cli_case& c)
{
    for (const std::string& program : c.with.needs)
        if (!find_on_path(program))
            GTEST_SKIP() << program << " is not on PATH";
    const scratch_dir dir;
    const std::filesystem::path& at = dir.path();
    for (const std::string& name : c.with.fifos)
        ASSERT_EQ(mkfifo((at / name).c_str(), 0600), 0);
    for (const std::string& name : c.with.dirs)
        std::filesystem::create_directories(at / name);
    for (const auto& [name, target] : c.with.links)
        std::filesystem::create_symlink(target, at / name);
    for (const auto& [name, bytes] : c.files)
        write_file(at / name, bytes);
    // The dates are set after every file is written, because a later write would renew them.
    for (const std::string& name : c.with.untouched) {
        const struct timespec times[2] = {long_ago, long_ago};
        ASSERT_EQ(utimensat(AT_FDCWD, (at / name).c_str(), times, 0), 0) << name;
    }
    if (!c.with.unreadable.empty()) {
        const std::optional<std::string> target = unreadable_target(at);
        if (!target)
            GTEST_SKIP() << "no file here refuses to be read by this process";
        for (const std::string& name : c.with.unreadable)
            std::filesystem::create_symlink(*target, at / name);
    }
    run_limits limits;
    limits.timeout_ms = 10000;
    limits.stdout_path = c.with.stdout_path;
    program_run run = run_program_in(at.string(), c.program, c.args, {{}, c.input, c.with.env, c.with.executables}, limits);
    // This file comes from unreadable_target, not from the row, and would upset the exact
    // comparison of files below.
    run.files.erase(".locked");
    for (const std::string& name : c.with.untouched)
        EXPECT_TRUE(same_time(modified(at / name), long_ago)) << name << " was written to";

    EXPECT_FALSE(run.timed_out) << "the run hung";
    const bool answer = !c.args.empty() && (c.args[0] == "--help" || c.args[0] == "--version");
    const opening start = answer ? opening{} : opening_of(c.program);
    const std::string dir_name = at.string();
    // With standard output sent elsewhere, the pipe must stay empty, even of the opening lines.
    EXPECT_EQ(visible(run.out), visible(c.with.stdout_path.empty() ? start.out + with_dir(c.out, dir_name) : ""));
    EXPECT_EQ(visible(run.err), visible(start.err + with_dir(c.err, dir_name)));
    EXPECT_EQ(run.status, c.status);
    // files_after replaces or adds entries; a file of the row that the run deletes is still
    // expected, and so fails the comparison.
    file_map expected = c.files;
    for (const auto& [name, bytes] : c.files_after)
        expected[name] = bytes;
    EXPECT_EQ(run.files, expected);
}

}  // namespace test_support
