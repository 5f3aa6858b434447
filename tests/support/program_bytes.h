// Bytes like a program's, made from a seed: input for the data extractor's
// round-trip tests and its benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace test_support {

// The 32-bit Mersenne Twister, drawing 32-bit values: std::mt19937's own
// result type is wider on 64-bit Linux, though its values never are.
class random_words {
public:
    explicit random_words(uint32_t seed) : engine_(seed) {}
    uint32_t operator()() { return static_cast<uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

enum class program_mix {
    // Code-like noise, texts, runs, word tables, line ends and printable
    // stretches: what a benchmark times.
    plain,
    // The same kinds with texts full of '$', quotes, backslashes, semicolons
    // and percent signs, runs around the lengths that matter, and stretches
    // of high bytes: what a listing must get right to assemble back.
    awkward,
};

// `size` bytes; the same size, seed and mix give the same bytes.
std::string program_like(size_t size, uint32_t seed, program_mix mix);

}  // namespace test_support
