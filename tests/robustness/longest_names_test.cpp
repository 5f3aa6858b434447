// Long names for every program that takes one: an input name or an output
// name (and vx4data's -A, -I and command-file names) of 79, 80, 300, 4,000
// and 4,095 characters (the most a path may hold, the program's extension
// included) gives byte for byte what a short name gives, with only the
// name itself changed.  The long names lead out of the
// program's directory ("../") into nested directories beside it, made and
// read one part at a time: the same path from the root would pass the limit.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "robust_fixtures.h"
#include "tests/support/named_case.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"

using namespace robust_test;
using test_support::file_map;

namespace {

std::vector<std::string> parts_of(const std::string& path)
{
    std::vector<std::string> parts;
    for (size_t from = 0; from < path.size();) {
        const size_t to = std::min(path.find('/', from), path.size());
        parts.push_back(path.substr(from, to - from));
        from = to + 1;
    }
    return parts;
}

// The names in directory `dir`, without "." and "..".
std::vector<std::string> entries_of(int dir)
{
    std::vector<std::string> names;
    // An own descriptor: closedir closes it, and its offset is its own.
    DIR* d = fdopendir(openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!d)
        throw std::runtime_error("cannot list a directory");
    while (const dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.emplace_back(e->d_name);
    closedir(d);
    return names;
}

std::string read_all(int fd)
{
    std::string bytes;
    char block[65536];
    for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;)
        bytes.append(block, static_cast<size_t>(n));
    return bytes;
}

// The files under a directory, reached part by part from an open
// descriptor, so that no path handed to the system is longer than a part.
class tree_at {
public:
    explicit tree_at(const std::filesystem::path& top) : top_(open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (top_ < 0)
            throw std::runtime_error("cannot open " + top.string());
    }
    ~tree_at()
    {
        clear(top_);
        close(top_);
    }
    tree_at(const tree_at&) = delete;
    tree_at& operator=(const tree_at&) = delete;

    void make_dirs(const std::string& dirs) const { close(descend(dirs, true)); }

    void put(const std::string& name, const std::string& bytes) const
    {
        const int dir = descend(directory_of(name), true);
        const int fd = openat(dir, name.substr(name.rfind('/') + 1).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              0600);
        close(dir);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("cannot write a fixture");
        close(fd);
    }

    // Every regular file, by its name from the top.
    file_map files() const
    {
        file_map found;
        collect(top_, "", found);
        return found;
    }

private:
    // The directory `dirs` ("A/B/C") below the top, made where `make` and
    // missing; the caller closes it.
    int descend(const std::string& dirs, bool make) const
    {
        int at = dup(top_);
        for (const std::string& part : parts_of(dirs)) {
            if (make)
                mkdirat(at, part.c_str(), 0700);  // one already there serves
            const int next = openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            close(at);
            if (next < 0)
                throw std::runtime_error("cannot reach a directory");
            at = next;
        }
        return at;
    }

    static void collect(int dir, const std::string& prefix, file_map& found)
    {
        for (const std::string& name : entries_of(dir)) {
            struct stat st {};
            if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            const int fd = S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)
                               ? openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)
                               : -1;
            if (fd < 0)
                continue;
            if (S_ISDIR(st.st_mode))
                collect(fd, prefix + name + "/", found);
            else
                found[prefix + name] = read_all(fd);
            close(fd);
        }
    }

    static void clear(int dir)
    {
        for (const std::string& name : entries_of(dir)) {
            const int sub = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                clear(sub);
                close(sub);
                unlinkat(dir, name.c_str(), AT_REMOVEDIR);
            } else {
                unlinkat(dir, name.c_str(), 0);
            }
        }
    }

    int top_;
};

struct long_name_case : test_support::named_case {
    const char* program;
    std::string input;       // the program file's bytes
    std::string extension;   // of its file
    std::string typed;       // the extension as typed: none where the program adds it
    std::string report;      // the extension of the -O file
    std::vector<std::string> more_args;  // after the name: the comparer's second file
    file_map more_files;                 // in the program's directory
    // The file it writes with the input's long name in it, from the file
    // with the short name put in its place; none for the same.
    std::string (*long_form)(std::string) = nullptr;
};

// vx4list's heading, ";- " with the name and the stretch, goes on over
// further ";- " lines where it would pass 198 characters, the most a line
// of the listing may hold for the cross-referencer.
std::string heading_over_lines(std::string listing)
{
    const size_t from = listing.find('\n') + 1;
    const size_t to = listing.find('\n', from);
    const std::string about = listing.substr(from + 3, to - from - 3);
    std::string lines;
    for (size_t at = 0; at < about.size(); at += 195)
        lines += ";- " + about.substr(at, 195) + "\n";
    return listing.replace(from, to + 1 - from, lines);
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The files of a short run as they stand in the long run's scratch
// directory: those of the program's directory under "RUN/".
file_map in_run_dir(const file_map& files)
{
    file_map moved;
    for (const auto& [name, bytes] : files)
        moved["RUN/" + name] = bytes;
    return moved;
}

const size_t lengths[] = {79, 80, 300, 4000, 4095};

// The long run's layout: the program runs in RUN, its long names lead
// through ".." to the directories beside RUN.
struct long_run_dir {
    test_support::scratch_dir scratch;
    std::filesystem::path run = made(scratch.path() / "RUN");
    tree_at tree{scratch.path()};  // empties the scratch directory before it goes

    static std::filesystem::path made(const std::filesystem::path& dir)
    {
        std::filesystem::create_directory(dir);
        return dir;
    }
};

class LongName : public ::testing::TestWithParam<long_name_case> {};

TEST_P(LongName, InputNameReadsAsAShortOne)
{
    const long_name_case& c = GetParam();
    const std::string short_name = "PROG" + c.extension;
    std::vector<std::string> short_args{"prog" + c.typed};
    short_args.insert(short_args.end(), c.more_args.begin(), c.more_args.end());
    file_map short_files = c.more_files;
    short_files[short_name] = c.input;
    const test_support::program_run short_run = test_support::run_program(c.program, short_args, short_files);
    ASSERT_EQ(short_run.status, 0) << short_run.err;

    for (size_t length : lengths) {
        SCOPED_TRACE("a name of " + std::to_string(length));
        const std::string beside = long_name(length - 3, short_name);  // from the scratch directory
        const std::string name = "../" + beside;                         // from the program's
        ASSERT_EQ(name.size(), length);
        long_run_dir at;
        at.tree.put(beside, c.input);
        std::vector<std::string> args = short_args;
        args[0] = name.substr(0, name.size() - c.extension.size()) + c.typed;
        const test_support::program_run long_run =
            test_support::run_program_in(at.run.string(), c.program, args, {c.more_files, {}, {}, {}});

        EXPECT_EQ(long_run.status, 0);
        EXPECT_EQ(long_run.out, replaced(short_run.out, short_name, name));
        EXPECT_EQ(long_run.err, replaced(short_run.err, short_name, name));
        file_map expected{{beside, c.input}};
        for (const auto& [file, bytes] : in_run_dir(short_run.files))
            if (file != "RUN/" + short_name)
                expected[file] = c.long_form ? c.long_form(replaced(bytes, short_name, name))
                                             : replaced(bytes, short_name, name);
        EXPECT_EQ(at.tree.files(), expected);
    }
}

TEST_P(LongName, OutputNameIsWrittenAsAShortOne)
{
    const long_name_case& c = GetParam();
    // Long enough that no heading pads it, as it pads a name of less than 32.
    const std::string short_stem(32, 'R');
    const std::string short_report = short_stem + c.report;
    std::vector<std::string> args{"prog" + c.typed};
    args.insert(args.end(), c.more_args.begin(), c.more_args.end());
    args.push_back("-O" + std::string(32, 'r'));
    file_map files = c.more_files;
    files["PROG" + c.extension] = c.input;
    const test_support::program_run short_run = test_support::run_program(c.program, args, files);
    ASSERT_EQ(short_run.status, 0) << short_run.err;
    ASSERT_EQ(short_run.files.count(short_report), 1u);

    for (size_t length : lengths) {
        SCOPED_TRACE("a name of " + std::to_string(length));
        // The program adds the extension.
        const std::string beside = long_name(length - 3 - c.report.size(), short_stem);
        const std::string report = "../" + beside + c.report;
        ASSERT_EQ(report.size(), length);
        long_run_dir at;
        at.tree.make_dirs(directory_of(beside));
        args.back() = "-O../" + beside;
        const test_support::program_run long_run =
            test_support::run_program_in(at.run.string(), c.program, args, {files, {}, {}, {}});

        EXPECT_EQ(long_run.status, 0);
        EXPECT_EQ(long_run.out, replaced(short_run.out, short_report, report));
        EXPECT_EQ(long_run.err, replaced(short_run.err, short_report, report));
        file_map expected = in_run_dir(files);
        expected[beside + c.report] = replaced(short_run.files.at(short_report), short_report, report);
        EXPECT_EQ(at.tree.files(), expected);
    }
}

// vx4data's other names: the file -A appends to, the command file -I
// names, and the -O and -A names of command-file lines.  Each is given as
// a long name and as a short one; the runs differ in that name alone.
struct data_name_case : test_support::named_case {
    std::string option;      // "-A", "-I" or "-O", followed by the name
    bool in_command_file;    // the option is a line of PROG.ARG
    std::string extension;   // the program adds it to the name
    // What the named file holds, for one that is read: the command file of
    // -I, which is looked for by its last part in the current directory.
    // None for a file written.
    std::string read_bytes;
};

class DataName : public ::testing::TestWithParam<data_name_case> {};

TEST_P(DataName, LongNameWorksAsAShortOne)
{
    const data_name_case& c = GetParam();
    const bool reads = !c.read_bytes.empty();
    const std::string short_stem(32, 'R');
    const std::string short_file = short_stem + c.extension;
    // The arguments and the files in the program's directory of a run that
    // names `name`.
    auto setup = [&](const std::string& name) {
        std::pair<std::vector<std::string>, file_map> run{{"prog.bin"}, {{"PROG.BIN", "AB"}}};
        if (c.in_command_file)
            run.second["PROG.ARG"] = c.option + name + "\n";
        else
            run.first.push_back(c.option + name);
        if (reads)
            run.second[short_file] = c.read_bytes;
        return run;
    };

    const auto [short_args, short_files] = setup(short_stem);
    const test_support::program_run short_run = test_support::run_program("vx4data", short_args, short_files);
    ASSERT_EQ(short_run.status, 0) << short_run.err;
    ASSERT_EQ(short_run.files.count(short_file), 1u);

    for (size_t length : lengths) {
        SCOPED_TRACE("a name of " + std::to_string(length));
        const std::string beside = long_name(length - 3 - c.extension.size(), short_stem);
        const std::string file = "../" + beside + c.extension;
        ASSERT_EQ(file.size(), length);
        long_run_dir at;
        at.tree.make_dirs(directory_of(beside));
        const auto [args, files] = setup("../" + beside);
        const test_support::program_run long_run =
            test_support::run_program_in(at.run.string(), "vx4data", args, {files, {}, {}, {}});

        EXPECT_EQ(long_run.status, 0);
        EXPECT_EQ(long_run.out, replaced(short_run.out, short_file, file));
        EXPECT_EQ(long_run.err, replaced(short_run.err, short_file, file));
        file_map expected = in_run_dir(files);
        if (!reads)
            expected[beside + c.extension] = replaced(short_run.files.at(short_file), short_file, file);
        EXPECT_EQ(at.tree.files(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, DataName,
    ::testing::Values(data_name_case{{"append"}, "-A", false, ".DAT", ""},
                      // The command file sets the origin 0: its listing shows it.
                      data_name_case{{"command_file"}, "-I", false, ".ARG", "-HP0\n"},
                      data_name_case{{"output_in_command_file"}, "-O", true, ".DAT", ""},
                      data_name_case{{"append_in_command_file"}, "-A", true, ".DAT", ""}),
    test_support::case_name);

INSTANTIATE_TEST_SUITE_P(
    All, LongName,
    ::testing::Values(long_name_case{{"data"}, "vx4data", "AB", ".BIN", ".BIN", ".DAT", {}, {}},
                      // Without an extension: the command file, found by the
                      // name's last part here, sets the origin 0.
                      long_name_case{{"data_command_file"}, "vx4data", "AB", "", "", ".DAT", {},
                                     {{"PROG.ARG", "-HP0\n"}}},
                      long_name_case{{"comp"}, "vx4comp", "AB", ".COM", ".COM", ".CMP", {"b.com"}, {{"B.COM", "AC"}}},
                      long_name_case{{"xref"}, "vx4xref", "LABEL1:\tNOP\t;00010\n", ".DIS", "", ".XRF", {}, {}},
                      long_name_case{{"hdr"}, "vx4hdr", small_exe("AB"), ".EXE", "", ".HDR", {}, {}},
                      // One RET; the program tries .EXE and then .COM.
                      long_name_case{{"list"}, "vx4list", "\xC3", ".COM", "", ".DIS", {}, {}, heading_over_lines}),
    test_support::case_name);

}  // namespace
