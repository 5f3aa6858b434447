// The report buffer: appends, and the large writes to its target.
#include "report_buffer.h"

namespace frame {

report_buffer::report_buffer(std::ostream& target) : target_(&target), bytes_(new char[capacity]) {}

void report_buffer::set_target(std::ostream& target)
{
    send();
    target_ = &target;
}

bool report_buffer::write_through(const char* data, size_t size)
{
    if (failed_)
        return false;
    if (size > 0 && !target_->write(data, static_cast<std::streamsize>(size)))
        failed_ = true;
    return !failed_;
}

bool report_buffer::send()
{
    const size_t kept = size_;
    size_ = 0;
    return write_through(bytes_.get(), kept);
}

bool report_buffer::flush()
{
    if (!send())
        return false;
    if (!target_->flush())
        failed_ = true;
    return !failed_;
}

void report_buffer::append_long(const char* data, size_t size)
{
    // A text larger than the whole buffer goes straight on after what is
    // kept; a smaller one waits in the emptied buffer.
    send();
    if (size >= capacity) {
        write_through(data, size);
        return;
    }
    std::memcpy(bytes_.get(), data, size);
    size_ = size;
}

}  // namespace frame
