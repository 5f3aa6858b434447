// Reading the MZ header words.
#include "mz_header.h"

namespace vx4hdr {

mz_header read_mz_header(frame::file_reader& file)
{
    uint16_t w[14];
    for (int i = 0; i < 14; ++i)
        w[i] = file.word_at(2 * i);
    return mz_header{w[0], w[1], w[2],  w[3],  w[4],  w[5],  w[6],
                     w[7], w[8], w[9], w[10], w[11], w[12], w[13]};
}

}  // namespace vx4hdr
