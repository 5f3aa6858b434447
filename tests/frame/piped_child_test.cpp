// A piped child: what goes down the pipe reaches its standard input, or
// what it writes comes up the pipe with its other streams on /dev/null; its
// exit status is seen, and it starts with SIGPIPE at its default although
// the tools ignore it (a spooler script's own pipelines must end normally).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "frame/piped_child.h"
#include "frame/fd_io.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The program at `path`, the script `body`, made executable.
std::string script(const test_support::scratch_dir& dir, const std::string& name, const std::string& body)
{
    dir.write(name, "#!/bin/sh\n" + body);
    const fs::path path = dir.path() / name;
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
}

// Whether SIGPIPE is set in the hexadecimal SigIgn mask of a status line.
bool ignores_sigpipe(const std::string& sig_ign_line)
{
    const unsigned long long mask = std::stoull(sig_ign_line.substr(sig_ign_line.find(':') + 1), nullptr, 16);
    return (mask >> (SIGPIPE - 1) & 1) != 0;
}

TEST(PipedChild, FeedsItsInputWithDefaultSignals)
{
    test_support::scratch_dir dir;
    const std::string got = (dir.path() / "got").string();
    const std::string mask = (dir.path() / "mask").string();
    const std::string program =
        script(dir, "take", "cat > '" + got + "'\ngrep '^SigIgn:' /proc/self/status > '" + mask + "'\n");
    // As the tools run: SIGPIPE ignored.
    void (*before)(int) = std::signal(SIGPIPE, SIG_IGN);
    const std::optional<frame::piped_child> child = frame::start_piped_child({.words = {program}});
    ASSERT_TRUE(child);
    EXPECT_TRUE(frame::write_all(child->fd, "DB 1\n", 5));
    ::close(child->fd);
    EXPECT_TRUE(frame::wait_for_success(child->pid));
    std::signal(SIGPIPE, before);
    EXPECT_EQ(contents(got), "DB 1\n");
    const std::string line = contents(mask);
    ASSERT_FALSE(line.empty());
    EXPECT_FALSE(ignores_sigpipe(line)) << line;
}

TEST(PipedChild, ItsOutputComesUpThePipe)
{
    test_support::scratch_dir dir;
    // Its words, then where its input and its error output lead.
    const std::string program =
        script(dir, "tell", "echo \"$1|$2\"\nreadlink /proc/self/fd/0 /proc/self/fd/2\necho noise >&2\n");
    const std::optional<frame::piped_child> child = frame::start_piped_child(
        {.words = {program, "-o", "a b"}, .piped = frame::piped_stream::output, .others_to_null = true});
    ASSERT_TRUE(child);
    std::string got(4096, '\0');
    got.resize(frame::read_fully(child->fd, got.data(), got.size()));
    ::close(child->fd);
    EXPECT_TRUE(frame::wait_for_success(child->pid));
    EXPECT_EQ(got, "-o|a b\n/dev/null\n/dev/null\n");
}

// Where SIGCHLD is ignored, as a parent may leave it, the system reaps the
// child and its status is lost: an ended child is not taken as a failure.
TEST(PipedChild, EndsWhereItsStatusIsLost)
{
    test_support::scratch_dir dir;
    const std::string program = script(dir, "ok", "exit 0\n");
    void (*before)(int) = std::signal(SIGCHLD, SIG_IGN);
    const std::optional<frame::piped_child> child = frame::start_piped_child({.words = {program}});
    bool ended = false;
    if (child) {
        ::close(child->fd);
        ended = frame::wait_for_success(child->pid);
    }
    std::signal(SIGCHLD, before);
    EXPECT_TRUE(child);
    EXPECT_TRUE(ended);
}

TEST(PipedChild, FailuresAreSeen)
{
    test_support::scratch_dir dir;
    const std::string failing = script(dir, "fail", "exit 3\n");
    const std::optional<frame::piped_child> child = frame::start_piped_child({.words = {failing}});
    ASSERT_TRUE(child);
    ::close(child->fd);
    EXPECT_FALSE(frame::wait_for_success(child->pid));
    EXPECT_FALSE(frame::start_piped_child({.words = {(dir.path() / "none").string()}}));
}

}  // namespace
