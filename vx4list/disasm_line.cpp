// Reading the disassembler's lines: fixed columns are not relied on, only
// the order address, bytes, text with blanks between them.
#include "disasm_line.h"

#include <algorithm>
#include <iterator>

#include "frame/hex_reader.h"

namespace vx4list {

namespace {

size_t skip_blanks(std::string_view s, size_t at)
{
    while (at < s.size() && s[at] == ' ')
        ++at;
    return at;
}

size_t hex_end(std::string_view s, size_t at)
{
    while (at < s.size() && frame::is_hex_digit(s[at]))
        ++at;
    return at;
}

// Parity and case are all that is checked: the callers cut `bytes` with hex_end, so it holds
// digits only. Refusing a to f keeps a lower-case word such as "fadd", four hex digits long, from
// passing for two bytes.
bool valid_bytes(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() % 2 != 0)
        return false;
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return !(c >= 'a' && c <= 'f'); });
}

constexpr std::string_view branch_mnemonics[] = {
    "call", "ja", "jae", "jb", "jbe", "jc", "jcxz", "je", "jecxz", "jg", "jge", "jl", "jle", "jmp",
    "jna", "jnae", "jnb", "jnbe", "jnc", "jne", "jng", "jnge", "jnl", "jnle", "jno", "jnp", "jns",
    "jnz", "jo", "jp", "jpe", "jpo", "jrcxz", "js", "jz", "loop", "loope", "loopne", "loopnz",
    "loopz",
};

// in_sorted searches by halves, so a mnemonic out of order could be missed without a sign; here it
// stops the build instead.
static_assert(std::is_sorted(std::begin(branch_mnemonics), std::end(branch_mnemonics)));

template <size_t N>
bool in_sorted(const std::string_view (&words)[N], std::string_view word)
{
    return std::binary_search(words, words + N, word);
}

}  // namespace

bool parse_disasm_line(std::string_view line, disasm_line& out)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.remove_suffix(1);
    out = disasm_line{};
    if (!line.empty() && line[0] == ' ') {
        size_t at = skip_blanks(line, 0);
        if (at >= line.size() || line[at] != '-')
            return false;
        const size_t end = hex_end(line, at + 1);
        out.continuation = true;
        out.bytes = line.substr(at + 1, end - at - 1);
        return end == line.size() && valid_bytes(out.bytes);
    }
    const size_t address_end = hex_end(line, 0);
    if (!frame::parse_hex(line.substr(0, address_end), out.address))
        return false;
    size_t at = skip_blanks(line, address_end);
    if (at == address_end)
        return false;
    const size_t bytes_end = hex_end(line, at);
    out.bytes = line.substr(at, bytes_end - at);
    at = skip_blanks(line, bytes_end);
    if (at == bytes_end || at >= line.size() || !valid_bytes(out.bytes))
        return false;
    out.text = line.substr(at);
    return true;
}

bool is_prefix_word(std::string_view word)
{
    // Asked of every instruction's first word: no table search.
    switch (word.size()) {
    case 2:
        // The first letter is tested too because "js" also ends in 's' and is a branch, not a
        // segment override.
        return word[1] == 's' && (word[0] == 'c' || word[0] == 'd' || word[0] == 'e' || word[0] == 'f' ||
                                  word[0] == 'g' || word[0] == 's');
    case 3:
        return word == "rep" || word == "o32" || word == "a32" || word == "o16" || word == "a16" || word == "bnd";
    case 4:
        return word == "lock" || word == "repe" || word == "repz";
    case 5:
        return word == "repne" || word == "repnz";
    case 8:
        return word == "xacquire" || word == "xrelease";
    default:
        return false;
    }
}

std::optional<branch_operand> find_branch(std::string_view text)
{
    // The mnemonic is the first word that is not a prefix.
    size_t at = 0;
    std::string_view mnemonic;
    for (;;) {
        const size_t space = text.find(' ', at);
        mnemonic = text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        if (space == std::string_view::npos)
            return std::nullopt;  // no operand
        at = space + 1;
        if (!is_prefix_word(mnemonic))
            break;
    }
    if (mnemonic.empty() || (mnemonic[0] != 'c' && mnemonic[0] != 'j' && mnemonic[0] != 'l') ||
        !in_sorted(branch_mnemonics, mnemonic))
        return std::nullopt;
    branch_operand branch;
    branch.call = mnemonic == "call";
    // At most one distance or size word before the number.
    for (std::string_view word : {"short ", "near ", "word ", "dword "}) {
        if (text.substr(at).starts_with(word)) {
            branch.wide = word == "dword ";
            at += word.size();
            break;
        }
    }
    if (!text.substr(at).starts_with("0x"))
        return std::nullopt;
    const size_t end = hex_end(text, at + 2);
    if (!frame::parse_hex(text.substr(at + 2, end - at - 2), branch.value))
        return std::nullopt;
    // A far pointer ("0x2:0x0") is no near branch; a loop may name its
    // count register after the target ("0x100,ecx").
    if (end < text.size() && text[end] != ',')
        return std::nullopt;
    branch.at = at;
    branch.length = end - at;
    return branch;
}

std::optional<uint64_t> branch_target(const branch_operand& branch, uint64_t next_address)
{
    // A value above FFFFh cannot be a 16-bit target, so it is taken whole even without "dword".
    if (branch.wide || branch.value > 0xFFFF)
        return branch.value;
    // Only the low 16 bits of the difference count, read as signed. With the next instruction at
    // 1FFF0h and 0x0010 printed, the distance is +20h and the target 20010h.
    const auto distance = static_cast<int16_t>(static_cast<uint16_t>(branch.value - next_address));
    // With the next instruction at 10h and 0xFFF0 printed, the distance is -20h, which would wrap
    // below 0.
    if (distance < 0 && static_cast<uint64_t>(-static_cast<int64_t>(distance)) > next_address)
        return std::nullopt;
    return next_address + static_cast<uint64_t>(static_cast<int64_t>(distance));
}

}  // namespace vx4list
