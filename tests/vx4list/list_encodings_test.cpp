// A generated table of encodings: every one-byte opcode and every 0Fh
// opcode the decoder takes in 16-bit code, with sampled ModRM bytes,
// displacements, immediates and prefixes, one after the other in a
// program listed straight.  NASM assembles the listing, with the shipped
// preamble, back into the same bytes: every line gives its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>

#include "decoder.h"
#include "list_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/run_program.h"

namespace {

bool is_prefix(uint8_t b)
{
    switch (b) {
    case 0x26: case 0x2E: case 0x36: case 0x3E: case 0x64: case 0x65:
    case 0x66: case 0x67: case 0xF0: case 0xF2: case 0xF3:
        return true;
    default:
        return false;
    }
}

// The instructions of the table, each as its bytes.
std::vector<std::string> encodings()
{
    // ModRM bytes: each mod with registers and memory, the direct address,
    // a displacement byte NASM would leave out, a displacement word that
    // fits a byte, and every reg field (the opcode extension of groups).
    std::vector<uint8_t> modrms;
    for (int reg = 0; reg < 8; ++reg)
        for (const int rm : {0, 6, 7})
            for (int mod = 0; mod < 4; ++mod)
                modrms.push_back(static_cast<uint8_t>(mod << 6 | reg << 3 | rm));
    modrms.push_back(0xD8);
    modrms.push_back(0xC3);
    // What follows the ModRM byte: displacements and immediates small
    // (zero, a byte's reach) and large.
    const std::string tails[] = {std::string("\x00\x00\x00\x00\x00\x00\x00\x00", 8),
                                 std::string("\x05\x00\x01\x00\x7F\x00\x00\x00", 8),
                                 std::string("\xF0\xFF\x34\x12\x78\x56\x9A\xBC", 8)};
    const std::string prefixes[] = {"", "\x66", "\x67", "\x26", "\x2E", "\xF3", "\xF2", "\xF0", "\x66\x67",
                                    "\x26\x66"};
    const vx4list::decoder dec;
    vx4list::decoded d;
    std::set<std::string> seen;
    std::vector<std::string> result;
    for (const std::string& prefix : prefixes)
        for (int map = 0; map < 2; ++map)
            for (int op = 0; op < 256; ++op) {
                if (map == 0 && (is_prefix(static_cast<uint8_t>(op)) || op == 0x0F))
                    continue;
                // Prefixes are sampled with a few ModRM bytes only.
                const size_t modrm_count = prefix.empty() ? modrms.size() : 6;
                for (size_t m = 0; m < modrm_count; ++m)
                    for (const std::string& tail : tails) {
                        const uint8_t modrm = prefix.empty() ? modrms[m] : modrms[m * 17 % modrms.size()];
                        std::string bytes = prefix + (map ? "\x0F" : "") + static_cast<char>(op) +
                                            static_cast<char>(modrm) + tail;
                        if (!dec.decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), d))
                            continue;
                        bytes.resize(d.ins.length);
                        if (seen.insert(bytes).second)
                            result.push_back(bytes);
                    }
            }
    return result;
}

// The first address whose byte differs, and the listing's line there.
std::string first_difference(const std::string& listing, const std::string& program, const std::string& rebuilt)
{
    size_t at = 0;
    while (at < rebuilt.size() && at < program.size() && rebuilt[at] == program[at])
        ++at;
    std::string line;
    for (const list_test::statement& s : list_test::statements(listing))
        if (s.addressed && s.address <= 0x100 + at)
            line = s.line;
    std::ostringstream text;
    text << "the bytes differ from address " << std::hex << 0x100 + at << ", in or after\n" << line;
    return text.str();
}

TEST(ListEncodings, EveryLineAssemblesToItsOwnBytes)
{
    if (!test_support::find_on_path("nasm"))
        GTEST_SKIP() << "nasm is not on PATH";
    const std::vector<std::string> table = encodings();
    ASSERT_GT(table.size(), 5000u);
    // Programs of one segment each, from 100h.
    for (size_t next = 0; next < table.size();) {
        std::string program;
        while (next < table.size() && program.size() < 0xF000)
            program += table[next++];
        const test_support::program_run run =
            test_support::run_program("vx4list", {"PROG.COM", "-L"}, test_support::file_map{{"PROG.COM", program}});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string listing = run.files.at("PROG.DIS");
        const std::string rebuilt = list_test::assemble(listing, list_test::preamble);
        ASSERT_TRUE(rebuilt == program) << first_difference(listing, program, rebuilt);
    }
}

}  // namespace
