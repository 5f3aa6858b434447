// Pieces of a vx4calc transcript: the opening lines, prompts, result lines and the help text.
#pragma once

#include <string>

#include "tests/support/openings.h"

namespace calc_transcript {

// A string, unlike the struct test_support::opening. It is filled during static initialization, so
// program_texts_of has to work before main begins.
inline const std::string opening = test_support::opening_of("vx4calc").out;

inline const std::string line_prompt = "= ";
inline const std::string key_prompt = "R = ";
inline const std::string seg_prompt = "seg: or off = ";

// A result line with the number text right-aligned so that it ends in column 23.
inline std::string shown(const std::string& text, char letter = 'd', char mode = 'L')
{
    // One blank, 22 columns for the number, a blank, then the base letter and the mode, which is a
    // blank for short integers. "65,535" gets 16 blanks of padding. `text` may have at most 22
    // characters, because the unsigned subtraction would wrap beyond that.
    return " " + std::string(22 - text.size(), ' ') + text + " " + letter + mode + "\n";
}

// An invalid line is a result line with no number and ? as its letter; the mode still shows.
inline std::string invalid(char mode = 'L') { return shown("", '?', mode); }
// A pair such as 1234:0010 has 9 characters, so it ends in column 23 like the numbers.
inline std::string seg_off(const std::string& pair) { return std::string(14, ' ') + pair + "\n"; }
// Five hex digits and the h also end in column 23.
inline std::string linear(const std::string& address) { return std::string(17, ' ') + address + "\n"; }

inline const std::string divide_by_zero = "\n***  divide by zero!  ***\n";

// Each line begins with its line feed, and the last string closes the final line.
inline const std::string help =
    "\nCOMMANDS - Press: COMMAND<ENTER>         (hex values A-F must have leading 0)"
    "\n? = Help   m = Switch mode (RPN/No RPN)  b = Binary"
    "\nc = Clear                                d = Decimal"
    "\ni = Switch long/short integer (L = long) h = Hexidecimal"
    "\n"
    "\nSEGMENT:OFFSET OPERATOR = :  (all operations performed on offset only)"
    "\n(':' alone switches seg:off output, <hex#>: changes segment, hex default)"
    "\n"
    "\nARITHMETIC OPERATORS - [Value1]OPERATOR[Value2]<ENTER>"
    "\n+ = add                      / = divide"
    "\n- = subtract                 % = modulus or remainder"
    "\n* = multiply"
    "\nNOTE: Value1 optional (previous value or result default)."
    "\n"
    "\nLOGICAL OPCODES - [Value1]OPCODE[Value2]<ENTER>"
    "\n^ = XOR (exclusive or)       ~  = NOT (one's complement - bit inverse)"
    "\n& = AND (logical and)        n  = NEG (two's complement - sign change)"
    "\n| = OR  (inclusive or)"
    "\n"
    "\n< or sl = SHL (shift left)   rl = ROL (rotate left)"
    "\n> or sr = SHR (shift right)  rr = ROR (rotate right)"
    "\nNOTE: Value1 optional (previous value or result default, Value2 necessary)."
    "\n";

// Everything up to and including the result line of the initial 0.
inline const std::string start = opening + shown("0");

}  // namespace calc_transcript
