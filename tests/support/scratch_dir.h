// A temporary directory for one test, removed afterwards; optionally the
// current directory while it lives, for in-process runs of the tools.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace test_support {

// Makes a uniquely named directory when constructed and removes it with everything in it when
// destroyed, so a test's files go away even when it returns early. With enter set it also changes
// the current directory, which the whole process shares, and goes back to the former one before
// removing.
class scratch_dir {
public:
    explicit scratch_dir(bool enter = false)
    {
        std::string templ = (std::filesystem::temp_directory_path() / "vx4test.XXXXXX").string();
        // mkdtemp replaces the six X in place, so templ holds the real name only after this call.
        if (!mkdtemp(templ.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = templ;
        if (enter) {
            old_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        }
    }
    ~scratch_dir()
    {
        std::error_code ignored;
        // old_ is empty unless enter was set. The calls here take an error code because a
        // destructor must not throw.
        if (!old_.empty())
            std::filesystem::current_path(old_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
    std::filesystem::path old_;
};

}  // namespace test_support
