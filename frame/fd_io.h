// Whole reads and writes on POSIX file descriptors, taken up again after
// a signal interrupts them and after a short transfer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace frame {

// Writes all `size` bytes of `data` to `fd`; false when the system refuses
// any of them.
bool write_all(int fd, const void* data, size_t size);

// Reads `count` bytes from `fd` into `into`, as many reads as it takes;
// the count read, fewer only at the end of the input or on a read error.
size_t read_fully(int fd, void* into, size_t count);

// The same from `offset` in the file `fd`, whose own position stays.
size_t read_fully_at(int fd, uint64_t offset, void* into, size_t count);

}  // namespace frame
