// The decoder set up once for real-mode 16-bit code.
#include "decoder.h"

namespace vx4list {

namespace {

bool from_8086_to_486(ZydisISASet set)
{
    switch (set) {
    case ZYDIS_ISA_SET_I86:
    case ZYDIS_ISA_SET_I186:
    case ZYDIS_ISA_SET_I286REAL:
    case ZYDIS_ISA_SET_I286PROTECTED:
    case ZYDIS_ISA_SET_I386:
    case ZYDIS_ISA_SET_I486REAL:
    case ZYDIS_ISA_SET_I486:
    case ZYDIS_ISA_SET_X87:
        return true;
    default:
        return false;
    }
}

}  // namespace

decoder::decoder() { ZydisDecoderInit(&zydis_, ZYDIS_MACHINE_MODE_REAL_16, ZYDIS_STACK_WIDTH_16); }

bool decoder::decode(const uint8_t* bytes, size_t size, decoded& out, bool with_operands) const
{
    const ZyanStatus status =
        with_operands ? ZydisDecoderDecodeFull(&zydis_, bytes, size, &out.ins, out.ops)
                      : ZydisDecoderDecodeInstruction(&zydis_, nullptr, bytes, size, &out.ins);
    return ZYAN_SUCCESS(status) && from_8086_to_486(out.ins.meta.isa_set);
}

}  // namespace vx4list
