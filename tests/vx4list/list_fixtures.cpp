// Reading listings and reports back, for checks on what vx4list wrote.
#include "list_fixtures.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"

using test_support::lines_of;

namespace list_test {

namespace {

bool is_label(const std::string& word)
{
    if (word.size() < 6 || (word[0] != 'L' && word[0] != 'X'))
        return false;
    for (size_t i = 1; i < word.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(word[i])) || std::islower(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

}  // namespace

std::string assemble(const std::string& source, const std::string& preamble_file)
{
    test_support::scratch_dir dir;
    dir.write("in.asm", source);
    test_support::child_options nasm;
    nasm.argv = {"nasm", "-f", "bin"};
    if (!preamble_file.empty())
        nasm.argv.insert(nasm.argv.end(), {"-p", preamble_file});
    nasm.argv.insert(nasm.argv.end(), {"-o", "out.bin", "in.asm"});
    nasm.dir = dir.path().string();
    const test_support::child_run run = test_support::run_child(nasm);
    if (run.status != 0) {
        std::fputs((run.out + run.err).c_str(), stderr);  // NASM's messages, for the failure
        return "";
    }
    return test_support::read_file(dir.path() / "out.bin");
}

std::vector<statement> statements(const std::string& listing)
{
    std::vector<statement> result;
    bool procedure = false;
    for (const std::string& line : lines_of(listing)) {
        if (line == ";Procedure") {
            procedure = true;
            continue;
        }
        // The comment begins at the first semicolon outside a quoted text.
        size_t semicolon = std::string::npos;
        bool quoted = false;
        for (size_t i = 0; i < line.size() && semicolon == std::string::npos; ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            else if (line[i] == ';' && !quoted)
                semicolon = i;
        }
        std::string code = line.substr(0, semicolon);
        while (!code.empty() && (code.back() == '\t' || code.back() == ' '))
            code.pop_back();
        if (code.empty())
            continue;  // an empty line, or a comment line
        statement s;
        s.line = line;
        s.after_procedure = procedure;
        procedure = false;
        if (semicolon != std::string::npos) {
            std::istringstream comment(line.substr(semicolon + 1));
            std::string address;
            comment >> address >> s.bytes;
            s.address = static_cast<uint32_t>(std::stoul(address, nullptr, 16));
            s.addressed = true;
        }
        const size_t tab = code.find_first_of("\t ");
        s.label = code.substr(0, tab);
        if (s.label.ends_with(":"))
            s.label.pop_back();
        size_t at = code.find_first_not_of("\t ", tab);
        const size_t next = code.find('\t', at);
        s.mnemonic = code.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (next != std::string::npos)
            s.operands = code.substr(next + 1);
        result.push_back(s);
    }
    return result;
}

std::map<std::string, std::vector<uint32_t>> label_uses(const std::string& listing)
{
    std::map<std::string, std::vector<uint32_t>> uses;
    for (const statement& s : statements(listing)) {
        // A label on a line without an address (a long text's, whose
        // address stands on a line of its own) is no use of it.
        if (!s.label.empty() && s.addressed)
            uses[s.label].push_back(s.address);
        std::string word;
        for (char c : s.operands + ",") {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                word += c;
                continue;
            }
            if (is_label(word))
                uses[word].push_back(s.address);
            word.clear();
        }
    }
    return uses;
}

std::map<std::string, std::vector<uint32_t>> report_labels(const std::string& report)
{
    std::map<std::string, std::vector<uint32_t>> rows;
    // Points at the row being filled, or is null while the lines belong to a name that is not a
    // label. Later insertions into a std::map do not move its elements, so the pointer stays
    // valid.
    std::vector<uint32_t>* current = nullptr;
    for (const std::string& line : lines_of(report)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        // Blank lines and page headings leave current alone, so a row that runs over a page break
        // goes on filling afterwards. The test for an empty line must come first, before line[0]
        // is looked at.
        if (line.empty() || line[0] == '\f' || line.find("Cross-Reference :") != std::string::npos) {
            continue;
        }
        if (line[0] != ' ') {
            // A name in the first column starts a new row, and its addresses are read by the loop
            // below. On a continuation line the first word is itself an address, which is why the
            // other branch stores it.
            current = is_label(first) ? &rows[first] : nullptr;
        } else if (current) {
            current->push_back(static_cast<uint32_t>(std::stoul(first, nullptr, 16)));
        }
        if (current)
            for (std::string address; words >> address;)
                current->push_back(static_cast<uint32_t>(std::stoul(address, nullptr, 16)));
    }
    return rows;
}

bool only_progress_and_end(const std::string& out, const std::string& outname)
{
    const std::string end = "\n\nWriting to File: " + outname + "\n";
    if (!out.ends_with(end))
        return false;
    // Progress numbers are tried in rising order and each is removed at most once, from the front.
    // Foreign or out-of-order text therefore stays in place, and the upper bound ends the loop
    // with a non-empty rest.
    std::string progress = out.substr(0, out.size() - end.size());
    // A statement that spans a multiple of 100 lines can skip its progress line.
    for (unsigned line = 100; !progress.empty() && line <= 100000000; line += 100) {
        char text[32];
        std::snprintf(text, sizeof text, "\nLINE: %8u", line);
        if (progress.starts_with(text))
            progress.erase(0, std::strlen(text));
    }
    return progress.empty();
}

}  // namespace list_test
