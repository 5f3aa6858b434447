// Reading the MZ header words.
#include "mz_header.h"

#include <array>

namespace frame {

mz_header read_mz_header(const input_file& file)
{
    std::array<uint8_t, 28> bytes;
    // Filled beforehand, so that bytes a short read leaves untouched stay FFh.
    bytes.fill(0xFF);
    const size_t got = file.read_at(0, bytes.data(), bytes.size());
    std::array<uint16_t, 14> w;
    // Low byte first on any host: bytes 4Dh 5Ah give 5A4Dh, the value of mz_signature.
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return mz_header{w[0], w[1], w[2],  w[3],  w[4],  w[5],  w[6],
                     w[7], w[8], w[9], w[10], w[11], w[12], w[13], got};
}

}  // namespace frame
