// Instructions decoded in process by the Zydis library in 16-bit real
// mode, limited to what the 8086 to the 486 and the x87 run: anything else
// the library decodes (later extensions, protected-mode-only forms it
// refuses) counts as no instruction, so that its bytes are listed as data.
#pragma once

#include <Zydis/Zydis.h>

#include <cstddef>
#include <cstdint>

namespace vx4list {

struct decoded {
    ZydisDecodedInstruction ins;
    ZydisDecodedOperand ops[ZYDIS_MAX_OPERAND_COUNT];
};

class decoder {
public:
    decoder();

    // The instruction at `bytes` (at most `size` of them); false when there
    // is none.  `with_operands` false decodes only what the walk needs.
    bool decode(const uint8_t* bytes, size_t size, decoded& out, bool with_operands = true) const;

private:
    ZydisDecoder zydis_{};
};

}  // namespace vx4list
