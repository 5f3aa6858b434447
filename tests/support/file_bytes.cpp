// Reading and writing whole files through the standard streams.
#include "file_bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test_support {

// Moves whole files to and from byte strings in binary mode, so that line ends and zero bytes pass
// unchanged. write_file is one use of file_writer: construct, write, close.
std::string read_file(const std::filesystem::path& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

file_writer::file_writer(const std::filesystem::path& path)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    file_.open(path, std::ios::binary | std::ios::trunc);
}

void file_writer::write(std::string_view bytes) { file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); }

// An error in an earlier write stays set in the stream, so this one check covers them all,
// together with the final flush done by closing.
bool file_writer::close()
{
    if (!file_.is_open())
        return false;
    file_.close();
    return file_.good();
}

void write_file(const std::filesystem::path& path, std::string_view bytes)
{
    file_writer file(path);
    file.write(bytes);
    if (!file.close())
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace test_support
