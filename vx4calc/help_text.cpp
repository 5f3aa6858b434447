// The help text, kept as the format strings it has always been written with.
#include "help_text.h"

namespace vx4calc {
namespace {

// Each string is a format string without arguments, so "%%" writes one '%'.
const char* const help_formats[] = {
    "\nCOMMANDS - Press: COMMAND<ENTER>         (hex values A-F must have leading 0)",
    "\n? = Help   m = Switch mode (RPN/No RPN)  b = Binary",
    "\nc = Clear                                d = Decimal",
    "\ni = Switch long/short integer (L = long) h = Hexidecimal",
    "\n",
    "\nSEGMENT:OFFSET OPERATOR = :  (all operations performed on offset only)",
    "\n(':' alone switches seg:off output, <hex#>: changes segment, hex default)",
    "\n",
    "\nARITHMETIC OPERATORS - [Value1]OPERATOR[Value2]<ENTER>",
    "\n+ = add                      / = divide",
    "\n- = subtract                 %% = modulus or remainder",
    "\n* = multiply",
    "\nNOTE: Value1 optional (previous value or result default).",
    "\n",
    "\nLOGICAL OPCODES - [Value1]OPCODE[Value2]<ENTER>",
    "\n^ = XOR (exclusive or)       ~  = NOT (one's complement - bit inverse)",
    "\n& = AND (logical and)        n  = NEG (two's complement - sign change)",
    "\n| = OR  (inclusive or)",
    "\n",
    "\n< or sl = SHL (shift left)   rl = ROL (rotate left)",
    "\n> or sr = SHR (shift right)  rr = ROR (rotate right)",
    "\nNOTE: Value1 optional (previous value or result default, Value2 necessary).",
    "\n",
};

// Copies the string byte by byte up to its terminator; only a doubled percent sign is special, so
// something like "%d" would come out as written.
void write_format(std::ostream& out, const char* format)
{
    for (const char* p = format; *p; ++p) {
        // Skipping the first of the pair leaves the second for the put below, so "%% = modulus"
        // prints as "% = modulus". Looking at p[1] stays in bounds, since p[0] is not the
        // terminator here.
        if (p[0] == '%' && p[1] == '%')
            ++p;
        out.put(*p);
    }
}

}  // namespace

// Does not flush; the callers in the dialogue do that later.
void write_help(std::ostream& out)
{
    // Array order is screen order. Line feeds lead the strings, so the final lone "\n" is what
    // ends the last NOTE line.
    for (const char* format : help_formats)
        write_format(out, format);
}

}  // namespace vx4calc
