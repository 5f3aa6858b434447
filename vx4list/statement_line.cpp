// Label names.
#include "statement_line.h"

#include "asm_numbers.h"

namespace vx4list {

std::string label_name(uint64_t address)
{
    std::string name = "L";
    append_hex(name, address, 5);
    return name;
}

}  // namespace vx4list
