// The scratch directory, the stand-ins, the input's split and one run.
#include "fuzz_harness.h"

#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Turns one fuzz input into one in-process run of a program. split_input cuts the bytes into a
// control byte and parts, command_setup and report_setup build a run_setup from them, with
// option_words passing each line through safe_names, and run_in_scratch writes the files, calls
// the program and checks its status. One scratch object serves the whole process, so the work
// directory is emptied before and after a run and child.rc is rewritten for it.
constexpr std::string_view separator = "\n%%\n";

// abort raises SIGABRT, which libFuzzer reports as a crash, saving the input that led to it.
[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz harness: %s\n", what.c_str());
    std::abort();
}

using test_support::write_file;

// The private directory of this process: bin/ holds the stand-ins and is
// the whole of PATH, work/ is where each run happens.  Removed at exit.
class scratch {
public:
    scratch() : root_(false, "vx4fuzz")
    {
        fs::create_directory(bin());
        fs::create_directory(work());
        // The script names /bin/cat by its full path because PATH holds only bin/. Reading the
        // status from a file lets it change between runs while the script stays the same.
        const std::string rc = "'" + (bin() / "child.rc").string() + "'";
        // lpr takes the report, or ends at once without reading it.
        write_script("lpr", "read -r status < " + rc + "\n"
                            "[ \"$status\" = 0 ] && exec /bin/cat >/dev/null\n"
                            "exit \"$status\"\n");
        // Nothing but the stand-ins can be started: never the real spooler.
        setenv("PATH", bin().c_str(), 1);
        // As main_entry does: a spooler that went away is a failed write.
        std::signal(SIGPIPE, SIG_IGN);
    }
    fs::path bin() const { return root_.path() / "bin"; }
    fs::path work() const { return root_.path() / "work"; }

    // Empties the work directory, whatever the last run left in it.
    void clear_work() const
    {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(work())) {
            // A directory without owner permissions could not be listed or emptied. remove_all
            // overwrites this call's error, so only a failed removal ends the process.
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
            fs::remove_all(entry.path(), error);
            if (error)
                fail("cannot remove " + entry.path().string());
        }
    }

private:
    void write_script(const std::string& name, const std::string& body) const
    {
        write_file(bin() / name, "#!/bin/sh\n" + body);
        fs::permissions(bin() / name, fs::perms::owner_all);
    }

    test_support::scratch_dir root_;
};

const scratch& the_scratch()
{
    static const scratch dir;
    return dir;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }
bool is_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Standard output and error: taken and dropped, or every write refused.
class sink_buffer final : public std::streambuf {
public:
    explicit sink_buffer(bool fails) : fails_(fails) {}

protected:
    // With no put area set, single characters come here and blocks go to xsputn. not_eof reports
    // success even when c is eof.
    int_type overflow(int_type c) override { return fails_ ? traits_type::eof() : traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return fails_ ? 0 : n; }

private:
    bool fails_;
};

// Keys for the report pause and key-by-key entry; none once a thousand
// have been read, so that no run waits forever.
class fuzz_keyboard final : public frame::keyboard {
public:
    fuzz_keyboard(keys_kind kind, std::string_view text) : kind_(kind), text_(text) {}

    bool key_waiting() override
    {
        ++calls_;
        switch (kind_) {
        case keys_kind::none:
            return false;
        case keys_kind::every_call:
            return given_ < limit;
        case keys_kind::now_and_then:
            return calls_ % 5 == 0 && given_ < limit;
        case keys_kind::from_text:
            return pos_ < text_.size();
        }
        return false;
    }

    int read_key() override
    {
        // The cast keeps bytes from 0x80 up positive, so -1 can only mean that the text is used
        // up.
        if (kind_ == keys_kind::from_text)
            return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_++]) : -1;
        if (given_ >= limit)
            return -1;
        static constexpr int cycle[] = {'a', 0, 'H', ' '};
        // 0 and 'H' are the two halves of one extended key. limit counts codes and is a multiple
        // of 4, so the keys never run out between the halves.
        return cycle[given_++ % 4];
    }

private:
    static constexpr unsigned limit = 1000;
    keys_kind kind_;
    std::string_view text_;
    size_t pos_ = 0;
    unsigned calls_ = 0;
    unsigned given_ = 0;
};

}  // namespace

fuzz_input split_input(const uint8_t* data, size_t size, size_t count)
{
    fuzz_input input;
    input.parts.resize(count);
    // Must come before data[0], which an empty input does not have. parts already holds count
    // empty strings, so callers can index them without a check.
    if (size == 0 || count == 0)
        return input;
    input.control = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (size_t k = 0; k < count; ++k) {
        // The last part is not searched: with count 2, a SEP b SEP c gives "a" and "b SEP c". When
        // no separator is left, the current part takes the whole rest and later ones stay empty.
        const size_t at = k + 1 < count ? rest.find(separator) : std::string_view::npos;
        if (at == std::string_view::npos) {
            input.parts[k] = rest;
            break;
        }
        input.parts[k] = rest.substr(0, at);
        rest.remove_prefix(at + separator.size());
    }
    return input;
}

std::string safe_names(std::string_view text)
{
    std::string out(text);
    size_t line_start = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\n') {
            line_start = i + 1;
            continue;
        }
        if (!is_separator(out[i]) || i == line_start)
            continue;
        // "-Osub/x" keeps its separator, with u, b and x around it; "-O/x" has '-' two bytes
        // before and becomes "-O_x". The test of i against line_start + 2 must precede out[i - 2],
        // which could otherwise lie in the previous line or before the string.
        const bool keep = !is_separator(out[line_start]) && i >= line_start + 2 && is_alnum(out[i - 2]) &&
                          is_alnum(out[i - 1]) && i + 1 < out.size() && is_alnum(out[i + 1]);
        if (!keep)
            out[i] = '_';
    }
    return out;
}

std::string repeated_past(std::string_view bytes, size_t size)
{
    std::string out(bytes);
    // Whole copies are added, so "abc" with size 7 gives 9 bytes. Empty bytes would never grow,
    // and the loop would not end.
    while (!bytes.empty() && out.size() < size)
        out += bytes;
    return out;
}

std::vector<std::string> option_words(std::string_view part)
{
    std::vector<std::string> words;
    if (part.empty())
        return words;
    for (;;) {
        const size_t end = part.find('\n');
        std::string word = safe_names(part.substr(0, end));
        // No argument of a real command line holds a zero byte.
        if (const size_t zero = word.find('\0'); zero != std::string::npos)
            word.resize(zero);
        // Empty words are kept: "-A" and a newline give "-A" and an empty word.
        words.push_back(std::move(word));
        if (end == std::string_view::npos)
            break;
        part.remove_prefix(end + 1);
    }
    return words;
}

run_setup report_setup(uint8_t control)
{
    run_setup setup;
    static constexpr keys_kind kinds[] = {keys_kind::none, keys_kind::every_call, keys_kind::now_and_then,
                                          keys_kind::none};
    // Control 0x50 gives (0x50 >> 3) & 3 = 2, now_and_then, and bit 6 gives child status 1. Four
    // entries cover every value of the mask.
    setup.keys = kinds[(control >> 3) & 3u];
    setup.console_fails = (control & 0x20u) != 0;
    setup.children.child_status = (control & 0x40u) != 0 ? 1 : 0;
    return setup;
}

run_setup command_setup(const fuzz_input& input, std::initializer_list<const char*> command)
{
    run_setup setup = report_setup(input.control);
    setup.args.assign(command.begin(), command.end());
    for (std::string& option : option_words(input.parts[0]))
        setup.args.push_back(std::move(option));
    return setup;
}

int run_in_scratch(frame::tool_entry entry, const run_setup& setup)
{
    const scratch& dir = the_scratch();
    write_file(dir.bin() / "child.rc", std::to_string(setup.children.child_status) + "\n");
    dir.clear_work();
    // Made after the clearing, which would remove it, and before the files, whose names may begin
    // with "sub/".
    fs::create_directory(dir.work() / "sub");
    for (const auto& [name, bytes] : setup.files)
        write_file(dir.work() / name, bytes);

    int status = 0;
    {
        const test_support::in_directory here(the_scratch().work());
        std::istringstream in(setup.input);
        sink_buffer out_buffer(setup.console_fails), err_buffer(false);
        std::ostream out(&out_buffer), err(&err_buffer);
        fuzz_keyboard keys(setup.keys, setup.key_text);
        frame::tool_streams io{in, out, err, setup.keys == keys_kind::none ? nullptr : &keys};
        status = entry(setup.args, io);
    }
    dir.clear_work();
    // Every way a run ends gives 0 (normal end, --help, --version) or 1.
    if (status != 0 && status != 1)
        fail("exit status " + std::to_string(status));
    return status;
}

}  // namespace fuzz
