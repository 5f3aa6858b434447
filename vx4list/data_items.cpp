// The item rules, tried in vx4data's order: a run first, then a text.
#include "data_items.h"

namespace vx4list {

data_item next_data_item(const uint8_t* bytes, size_t size, bool continues_text)
{
    size_t same = 1;
    while (same < size && same < max_run && bytes[same] == bytes[0])
        ++same;
    if (same >= min_run)
        return {data_kind::run, same};
    size_t text = 0;
    while (text < size && text < max_text && is_text_byte(bytes[text])) {
        ++text;
        if (bytes[text - 1] == '$')
            break;
    }
    if (text >= min_text || (continues_text && text > 0))
        return {data_kind::text, text};
    return {data_kind::byte, 1};
}

}  // namespace vx4list
