// DOS names on Linux: extensions, directory parts and case-insensitive lookup.
#include <gtest/gtest.h>

#include "frame/file_names.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(FileNames, ExtensionAndDirectoryRules)
{
    EXPECT_EQ(frame::with_extension("FOO.TXT", ".DAT"), "FOO.DAT");
    EXPECT_EQ(frame::with_extension("OUT", ".DAT"), "OUT.DAT");
    EXPECT_EQ(frame::with_extension("C:\\A.B\\PROG", ".DAT"), "C:\\A.DAT");  // the last dot, wherever it is
    EXPECT_EQ(frame::without_directory("C:\\WORK\\PROG.EXE"), "PROG.EXE");
    EXPECT_EQ(frame::without_directory("work/prog"), "prog");
    EXPECT_EQ(frame::without_directory("C:PROG.EXE"), "C:PROG.EXE");
}

class Lookup : public ::testing::Test {
protected:
    void touch(const std::string& path) { dir_.write(path, ""); }
    test_support::scratch_dir dir_{true};
};

TEST_F(Lookup, EachPartIsFoundIgnoringCase)
{
    touch("Work/Sub/prog.exe");
    EXPECT_EQ(frame::find_existing("WORK\\SUB\\PROG.EXE"), "Work/Sub/prog.exe");
    EXPECT_EQ(frame::find_existing("WORK/SUB/PROG.EXE"), "Work/Sub/prog.exe");
    EXPECT_EQ(frame::find_existing("WORK/SUB/NONE.EXE"), std::nullopt);
    EXPECT_EQ(frame::path_for_new_file("WORK\\SUB\\NEW.DAT"), "Work/Sub/NEW.DAT");
}

TEST_F(Lookup, AnExactNameWinsAndAmbiguousNamesAreNotFound)
{
    touch("prog.exe");
    touch("Prog.exe");
    EXPECT_EQ(frame::find_existing("Prog.exe"), "Prog.exe");
    EXPECT_EQ(frame::find_existing("PROG.EXE"), std::nullopt);
}

}  // namespace
