// DOS names on Linux: extensions, directory parts and case-insensitive lookup.
#include <gtest/gtest.h>

#include "frame/file_names.h"
#include "tests/support/scratch_dir.h"

namespace {

// Checks the file name helpers in two ways: string rules run from a table of names, and lookups
// run against files on disk. The string rules touch no files. For the lookups, the Lookup fixture
// holds a scratch directory, touch puts empty files into it, and the tests then ask for them by
// relative names in another case.
TEST(FileNames, ExtensionAndDirectoryRules)
{
    using frame::dot_rule;
    struct row {
        const char* name;
        dot_rule rule;
        const char* result;
    };
    // Under dot_rule::any the last dot of the final part starts the extension, so "A..B" keeps
    // "A." and becomes "A..DAT". Under not_after_dot that second dot does not count, so the whole
    // name stays and gains ".DAT".
    const row rows[] = {
        {"FOO.TXT", dot_rule::any, "FOO.DAT"},
        {"OUT", dot_rule::any, "OUT.DAT"},
        {"LIST.A.B", dot_rule::any, "LIST.A.DAT"},
        // Dots in directory parts, leading dots and ./ ../ are no extension.
        {"C:\\A.B\\PROG", dot_rule::any, "C:\\A.B\\PROG.DAT"},
        {"SUB.D/PROG", dot_rule::any, "SUB.D/PROG.DAT"},
        {"./PROG", dot_rule::any, "./PROG.DAT"},
        {"../PROG", dot_rule::any, "../PROG.DAT"},
        {".PROG", dot_rule::any, ".PROG.DAT"},
        {"..", dot_rule::any, "...DAT"},
        {"/HOME/ME/.WINE/X.COM", dot_rule::any, "/HOME/ME/.WINE/X.DAT"},
        {"GAME-1.2/PROG", dot_rule::any, "GAME-1.2/PROG.DAT"},
        {"DIR/.HIDDEN.BIN", dot_rule::any, "DIR/.HIDDEN.DAT"},
        {"A..B", dot_rule::any, "A..DAT"},
        // A dot after a dot stays in the name where that rule applies.
        {"A..B", dot_rule::not_after_dot, "A..B.DAT"},
        {"PROG.COM", dot_rule::not_after_dot, "PROG.DAT"},
    };
    for (const row& r : rows)
        EXPECT_EQ(frame::with_extension(r.name, ".DAT", r.rule), r.result) << r.name;
    EXPECT_TRUE(frame::is_absolute_path_word("/home/me/prog"));
    EXPECT_TRUE(frame::is_absolute_path_word("//"));
    EXPECT_FALSE(frame::is_absolute_path_word("/?"));
    EXPECT_FALSE(frame::is_absolute_path_word("/O"));
    EXPECT_FALSE(frame::is_absolute_path_word("/"));
    EXPECT_FALSE(frame::is_absolute_path_word("prog/x"));
    EXPECT_EQ(frame::without_directory("C:\\WORK\\PROG.EXE"), "PROG.EXE");
    EXPECT_EQ(frame::without_directory("work/prog"), "prog");
    // Only text up to a slash or backslash is cut, so a drive prefix with neither stays on the
    // name.
    EXPECT_EQ(frame::without_directory("C:PROG.EXE"), "C:PROG.EXE");
}

class Lookup : public ::testing::Test {
protected:
    void touch(const std::string& path) { dir_.write(path, ""); }
    // GoogleTest builds a new fixture object for each TEST_F, so the tests do not share this
    // member.
    test_support::scratch_dir dir_{true};
};

TEST_F(Lookup, EachPartIsFoundIgnoringCase)
{
    touch("Work/Sub/prog.exe");
    EXPECT_EQ(frame::find_existing("WORK\\SUB\\PROG.EXE"), "Work/Sub/prog.exe");
    EXPECT_EQ(frame::find_existing("WORK/SUB/PROG.EXE"), "Work/Sub/prog.exe");
    EXPECT_EQ(frame::find_existing("WORK/SUB/NONE.EXE"), std::nullopt);
    // The directories take their spelling from disk, while the new last part keeps the caller's.
    EXPECT_EQ(frame::path_for_new_file("WORK\\SUB\\NEW.DAT"), "Work/Sub/NEW.DAT");
}

TEST_F(Lookup, AnExactNameWinsAndAmbiguousNamesAreNotFound)
{
    touch("prog.exe");
    // This needs a case-sensitive file system: elsewhere both names would be one file and PROG.EXE
    // would be found.
    touch("Prog.exe");
    EXPECT_EQ(frame::find_existing("Prog.exe"), "Prog.exe");
    EXPECT_EQ(frame::find_existing("PROG.EXE"), std::nullopt);
}

}  // namespace
