// DOS names on Linux: extensions, directory parts and case-insensitive lookup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frame/file_names.h"

namespace fs = std::filesystem;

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
    void SetUp() override
    {
        char templ[] = "/tmp/vx4names.XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir_ = templ;
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override
    {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static void touch(const std::string& path)
    {
        fs::create_directories(fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path());
        std::ofstream{path};
    }
    fs::path dir_, old_;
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
