#include "qor/trace.h"

#include <algorithm>

#include "platform/unicode.h"
#include "qor/rtl/exceptions.h"
#include "qor/types/memory.h"

namespace qor {

/// Room for `count` bytes at the end of the record, or null.
char* TraceStream::Reserve(size_t count) {
    if (count > UINT32_MAX - length_) return nullptr;
    const auto newLength = static_cast<uint32_t>(length_ + count);
    if (newLength > capacity_) {
        const auto newCapacity = static_cast<uint32_t>(detail::GrownCapacity(capacity_, newLength, UINT32_MAX));
        if (tracer_->ReserveRecord(TraceLevel::Grow, &buffer_, newCapacity) != result::Ok) {
            length_ = capacity_ = 0;
            return nullptr;
        }
        capacity_ = newCapacity;
    }
    return buffer_ + std::exchange(length_, newLength);
}

template <class Write>
TraceStream& TraceStream::WriteText(size_t characters, size_t bytes, Write write) {
    const size_t width = std::exchange(format_.width, 0);
    const size_t padding = width > characters ? width - characters : 0;
    if (char* place = Reserve(bytes + padding)) {
        const bool padBehind = format_.adjustment == Adjustment::Left;
        std::fill_n(padBehind ? place + bytes : place, padding, format_.fill);
        write(padBehind ? place : place + padding);
    }
    return *this;
}

TraceStream& TraceStream::operator<<(std::string_view text) {
    return WriteText(text.size(), text.size(), [&](char* place) { std::ranges::copy(text, place); });
}

TraceStream& TraceStream::operator<<(std::u16string_view text) {
    return WriteText(text.size(), platform::Utf8Length(text), [&](char* place) { platform::EncodeUtf8(text, place); });
}

TraceStream& TraceStream::operator<<(const Exception& exception) {
    try {
        *this << GetExceptionDisplayText(exception);
    } catch (const std::exception&) {
        *this << "<Exception display text conversion error>";
    }
    return exception.Attached() ? *this << ";" << *exception.Attached() : *this;
}

}  // namespace qor
