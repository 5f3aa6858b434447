// Bytes like a program's, made from a seed.
#include "program_bytes.h"

#include <iterator>
#include <random>

namespace test_support {

namespace {

// Builds a byte string by appending randomly chosen stretches until the asked size is reached. One
// generator, made from the seed, is passed by reference to the helpers, so an added or dropped
// draw shifts whatever comes after it. The mix picks the text table, the run lengths, the table
// sizes and whether high-byte stretches occur.
const std::string plain_texts[] = {"Hello, world$", "Press any key to continue", "Error: file not found\r\n$",
                                   "  spaced  ", "COPYRIGHT (C) 1991"};

const std::string awkward_texts[] = {"Hello, world$", "Press any key\\;%d 'x' `y`", "a \"quoted\" word",
                                     "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                                     "$", "$$", "Error: %s\r\n$", "  spaced    out  "};

// Each stretch draws its numbers in a fixed order, so that a seed keeps
// giving the bytes it gave.
void add_run(std::string& bytes, random_words& rng, program_mix mix)
{
    if (mix == program_mix::plain) {
        bytes += std::string(8 + rng() % 300, static_cast<char>(rng() & 0xFF));
        return;
    }
    // These lengths fall just below, on and above 8 and 256, with two longer ones.
    const uint32_t lengths[] = {7, 8, 9, 255, 256, 257, 300, 520};
    bytes += std::string(lengths[rng() % std::size(lengths)], static_cast<char>(rng() % 3 == 0 ? '"' : rng() & 0xFF));
}

void add_word_table(std::string& bytes, random_words& rng, program_mix mix)
{
    // The words of one table share this first byte; just the second byte is drawn anew.
    const char low = static_cast<char>(rng() & 0xFF);
    const uint32_t words = mix == program_mix::plain ? 6 : 4 + rng() % 8;
    for (uint32_t n = words; n > 0; --n) {
        bytes += low;
        bytes += static_cast<char>(rng() & 0xFF);
    }
}

}  // namespace

std::string program_like(size_t size, uint32_t seed, program_mix mix)
{
    random_words rng(seed);
    const bool awkward = mix == program_mix::awkward;
    std::string bytes;
    while (bytes.size() < size) {
        // The seventh kind, in the default branch, can be drawn for the awkward mix alone, since a
        // remainder by 6 stops at 5.
        switch (rng() % (awkward ? 7 : 6)) {
        case 0:
            for (uint32_t n = rng() % 40; n > 0; --n)
                bytes += static_cast<char>(rng() & 0xFF);
            break;
        case 1:
            bytes += awkward ? awkward_texts[rng() % std::size(awkward_texts)]
                             : plain_texts[rng() % std::size(plain_texts)];
            break;
        case 2:
            add_run(bytes, rng, mix);
            break;
        case 3:
            add_word_table(bytes, rng, mix);
            break;
        case 4:
            bytes += "\r\n";
            break;
        case 5:
            for (uint32_t n = rng() % 30; n > 0; --n)
                bytes += static_cast<char>(0x20 + rng() % 0x5F);
            break;
        default:  // awkward only
            for (uint32_t n = rng() % 20; n > 0; --n)
                bytes += static_cast<char>(0x80 | (rng() & 0x7F));
            break;
        }
    }
    // The last stretch may run past the end and is cut here, even in the middle of a text.
    bytes.resize(size);
    return bytes;
}

}  // namespace test_support
