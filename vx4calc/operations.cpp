// Register preparation and the arithmetic, logic, shift, rotate and segment operations.
#include "operations.h"

namespace vx4calc {
namespace {

constexpr uint32_t low_word = 0xFFFFu;

uint32_t sign_extend(uint32_t x)
{
    uint32_t low = x & low_word;
    return (low & 0x8000u) ? (low | 0xFFFF0000u) : low;
}

int32_t signed_word(uint32_t x)
{
    int32_t low = static_cast<int32_t>(x & low_word);
    return low >= 0x8000 ? low - 0x10000 : low;
}

// Short-mode results are the low word of the exact result, sign-extended;
// computing in 32 bits keeps -32768 / -1 (32768) defined, it wraps to -32768.
uint32_t short_result(int32_t exact) { return sign_extend(static_cast<uint32_t>(exact)); }

// Rotations work on the low word of `previous`, but in a 32-bit register:
// bits carried above bit 15 by a left rotation stay in the high half.
op_outcome rotate(calc_state& st, bool left)
{
    st.value &= low_word;
    st.previous &= low_word;
    if (st.value > 16)
        return op_outcome::invalid;
    uint32_t count = st.value;
    st.value = st.previous;
    for (uint32_t i = 0; i < count; ++i) {
        if (left) {
            bool carry = (st.value & 0x8000u) != 0;
            st.value = (st.value << 1) + (carry ? 1u : 0u);
        } else {
            bool carry = (st.value & 1u) != 0;
            st.value = (st.value >> 1) + (carry ? 0x8000u : 0u);
        }
    }
    return op_outcome::done;
}

void shift(calc_state& st, bool left)
{
    st.value &= low_word;
    st.previous &= low_word;
    uint32_t count = st.value & 0xFFu;
    if (count >= 32)
        st.value = 0;
    else
        st.value = left ? st.previous << count : st.previous >> count;
}

}  // namespace

op_outcome carry_out(calc_state& st, char pending_op)
{
    if (st.display_base == 2) {
        st.value &= low_word;
        st.previous &= low_word;
    } else if (st.short_mode) {
        st.value = sign_extend(st.value);
        st.previous = sign_extend(st.previous);
    }

    op_outcome outcome = op_outcome::done;
    const bool s = st.short_mode;
    switch (pending_op) {
    case '+':
        st.value = s ? sign_extend(st.previous + st.value) : st.previous + st.value;
        break;
    case '-':
        st.value = s ? sign_extend(st.previous - st.value) : st.previous - st.value;
        break;
    case '*':
        st.value = s ? short_result(signed_word(st.previous) * signed_word(st.value))
                     : st.previous * st.value;
        break;
    case '/':
        if (st.value == 0)
            outcome = op_outcome::divide_by_zero;
        else
            st.value = s ? short_result(signed_word(st.previous) / signed_word(st.value))
                         : st.previous / st.value;
        break;
    case '%':
        if (st.value == 0)
            outcome = op_outcome::divide_by_zero;
        else
            st.value = st.previous % st.value;
        break;
    case '&':
        st.value = st.previous & st.value;
        break;
    case '|':
        st.value = st.previous | st.value;
        break;
    case '^':
        st.value = st.previous ^ st.value;
        break;
    case '~':
        st.value = ~st.value;
        break;
    case 'N':
        st.value = 0u - st.value;
        break;
    case '=':
        st.previous = st.value;
        break;
    case '<':
        shift(st, true);
        break;
    case '>':
        shift(st, false);
        break;
    case rotate_left_op:
        outcome = rotate(st, true);
        break;
    case rotate_right_op:
        outcome = rotate(st, false);
        break;
    case ':':
        if (st.segment == segment_from_next) {
            st.segment = st.value;
            st.value = st.previous;
        }
        break;
    default:  // none, or the D, H and B commands, which compute nothing
        break;
    }

    if (st.display_base == 2)
        st.value &= low_word;
    return outcome;
}

}  // namespace vx4calc
