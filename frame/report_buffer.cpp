// The report buffer: appends, and the large writes to its target.
#include "report_buffer.h"

namespace frame {

report_buffer::report_buffer(std::ostream& target) : target_(&target), bytes_(new char[capacity])
{
    setp(bytes_.get(), bytes_.get() + capacity);
}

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
    const size_t kept = static_cast<size_t>(pptr() - pbase());
    setp(bytes_.get(), bytes_.get() + capacity);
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
    std::memcpy(pptr(), data, size);
    pbump(static_cast<int>(size));
}

report_buffer::int_type report_buffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return send() ? traits_type::not_eof(c) : traits_type::eof();
    append(traits_type::to_char_type(c));
    return failed_ ? traits_type::eof() : c;
}

std::streamsize report_buffer::xsputn(const char* s, std::streamsize n)
{
    if (n <= 0)
        return 0;
    append(std::string_view(s, static_cast<size_t>(n)));
    return failed_ ? 0 : n;
}

int report_buffer::sync() { return flush() ? 0 : -1; }

}  // namespace frame
