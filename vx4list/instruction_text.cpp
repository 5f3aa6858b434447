// Word by word translation of the disassembler's instruction text.
#include "instruction_text.h"

#include "asm_numbers.h"
#include "frame/ascii.h"
#include "frame/hex_reader.h"

namespace vx4list {

namespace {

using frame::is_digit;

bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_word_char(char c) { return is_lower(c) || is_digit(c) || c == '_' || c == '.'; }

void append_upper(std::string& text, std::string_view word)
{
    const size_t at = text.size();
    text.append(word);
    for (size_t i = at; i < text.size(); ++i)
        text[i] = frame::upper_case(text[i]);
}

// The operand size words and their spelling before a memory operand.
struct size_word {
    std::string_view word;
    std::string_view listed;
    std::string_view far_listed;  // the pointer size of "<size> far"
};

constexpr size_word size_words[] = {
    {"byte", "Byte", "Byte"},    {"word", "Word", "DWord"},    {"dword", "DWord", "FWord"},
    {"qword", "QWord", "TByte"}, {"tword", "TByte", "TByte"}, {"oword", "OWord", "OWord"},
    {"yword", "YWord", "YWord"}, {"zword", "ZWord", "ZWord"},
};

const size_word* find_size(std::string_view word)
{
    for (const size_word& s : size_words)
        if (s.word == word)
            return &s;
    return nullptr;
}

class operand_writer {
public:
    operand_writer(std::string_view text, const branch_operand* branch, size_t base, std::string& out,
                   text_range* number)
        : text_(text), branch_(branch), base_(base), out_(out), number_(number)
    {
    }

    void write()
    {
        while (pos_ < text_.size()) {
            if (branch_ && pos_ + base_ == branch_->at) {
                write_branch_number();
                continue;
            }
            const char c = text_[pos_];
            if (is_lower(c) || c == '_')
                write_word();
            else if (c == '0' && pos_ + 1 < text_.size() && text_[pos_ + 1] == 'x')
                write_hex();
            else if (is_digit(c))
                write_decimal();
            else if (c == '[')
                write_memory_start();
            else {
                out_ += c;
                ++pos_;
            }
        }
    }

private:
    std::string_view take_word()
    {
        const size_t start = pos_;
        while (pos_ < text_.size() && is_word_char(text_[pos_]))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // The word after the blanks at `from`, without moving on.
    std::string_view peek_word(size_t from, size_t& end) const
    {
        while (from < text_.size() && text_[from] == ' ')
            ++from;
        end = from;
        while (end < text_.size() && is_word_char(text_[end]))
            ++end;
        return text_.substr(from, end - from);
    }

    bool memory_follows(size_t from) const
    {
        while (from < text_.size() && text_[from] == ' ')
            ++from;
        return from < text_.size() && text_[from] == '[';
    }

    void write_word()
    {
        const std::string_view word = take_word();
        if (const size_word* size = find_size(word)) {
            size_t end = 0;
            if (peek_word(pos_, end) == "far") {
                pos_ = end;
                out_ += size->far_listed;
                out_ += " Ptr";
            } else {
                out_ += size->listed;
                if (memory_follows(pos_))
                    out_ += " Ptr";
            }
        } else if (word == "far") {
            out_ += memory_follows(pos_) ? "DWord Ptr" : "Far";
        } else if (word == "short") {
            out_ += "Short";
        } else if (word == "near") {
            out_ += "Near Ptr";
        } else if (word.size() == 3 && word.starts_with("st") && word[2] >= '0' && word[2] <= '7') {
            out_ += "ST(";
            out_ += word[2];
            out_ += ')';
        } else {
            append_upper(out_, word);
        }
    }

    // A segment override stands before the brackets, as the assembler
    // writes it: "[es:bx]" is ES:[BX].
    void write_memory_start()
    {
        const std::string_view rest = text_.substr(pos_ + 1);
        if (rest.size() > 2 && rest[2] == ':' && is_segment_register(rest.substr(0, 2))) {
            append_upper(out_, rest.substr(0, 3));
            pos_ += 4;
        } else {
            ++pos_;
        }
        out_ += '[';
    }

    static bool is_segment_register(std::string_view r)
    {
        return r == "cs" || r == "ds" || r == "es" || r == "fs" || r == "gs" || r == "ss";
    }

    void write_hex()
    {
        pos_ += 2;
        const size_t start = pos_;
        while (pos_ < text_.size() && frame::is_hex_digit(text_[pos_]))
            ++pos_;
        append_asm_hex(out_, text_.substr(start, pos_ - start));
    }

    void write_decimal()
    {
        while (pos_ < text_.size() && is_digit(text_[pos_]))
            out_ += text_[pos_++];
    }

    void write_branch_number()
    {
        const size_t begin = out_.size();
        write_hex();
        if (number_)
            *number_ = text_range{begin, out_.size()};
    }

    std::string_view text_;
    const branch_operand* branch_;
    size_t base_;  // offset of text_ in the whole instruction text
    std::string& out_;
    text_range* number_;
    size_t pos_ = 0;
};

}  // namespace

void translate_instruction(std::string_view text, const branch_operand* branch, std::string& mnemonic,
                           std::string& operands, text_range* number)
{
    mnemonic.clear();
    operands.clear();
    size_t at = 0;
    for (;;) {
        const size_t space = text.find(' ', at);
        const std::string_view word = text.substr(at, space == std::string_view::npos ? text.size() - at : space - at);
        if (!mnemonic.empty())
            mnemonic += ' ';
        append_upper(mnemonic, word);
        if (space == std::string_view::npos) {
            at = text.size();
            break;
        }
        at = space + 1;
        if (!is_prefix_word(word))
            break;
    }
    operand_writer(text.substr(at), branch, at, operands, number).write();
}

}  // namespace vx4list
