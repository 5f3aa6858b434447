// A new temporary directory, removed with everything in it when the object
// goes; optionally the current directory while it lives, for in-process
// runs of the programs.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "file_bytes.h"

namespace test_support {

// The current directory changed to `dir` while the object lives, and back
// to what it was however the scope ends.
class in_directory {
public:
    explicit in_directory(const std::filesystem::path& dir) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~in_directory()
    {
        std::error_code ignored;
        std::filesystem::current_path(old_, ignored);
    }
    in_directory(const in_directory&) = delete;
    in_directory& operator=(const in_directory&) = delete;

private:
    std::filesystem::path old_;
};

class scratch_dir {
public:
    // A directory "<prefix>.XXXXXX" in the system's temporary directory.
    explicit scratch_dir(bool enter = false, const std::string& prefix = "vx4test")
    {
        std::string templ = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
        if (!mkdtemp(templ.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = templ;
        if (enter)
            inside_.emplace(path_);
    }
    ~scratch_dir()
    {
        inside_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `bytes` as the file `name` inside the directory.
    void write(const std::string& name, std::string_view bytes) const { write_file(path_ / name, bytes); }

private:
    std::filesystem::path path_;
    std::optional<in_directory> inside_;
};

}  // namespace test_support
