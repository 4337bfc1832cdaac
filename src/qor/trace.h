#pragma once

#include <concepts>
#include <string_view>
#include <type_traits>

#include "qor/interfaces.h"
#include "qor/objptr.h"
#include "qor/text/format.h"

/// Writes one record: `QOR_TRACE(tracer, qor::TraceLevel::Progress) << "session " << id;`
/// When the tracer is null or does not want the level, nothing after the macro is evaluated.
#define QOR_TRACE(tracer, level) \
    for (::qor::detail::TraceRecord qorRecord(tracer, level); qorRecord.IsOpen(); qorRecord.Commit()) qorRecord.Stream()

namespace qor {

class Exception;

/// Formats into a buffer of the tracer's. No insertion throws; one for which the tracer has no room empties the
/// record. To make a type printable, give it an `operator<<(qor::TraceStream&, const T&)` in its own namespace.
class TraceStream {
public:
    TraceStream(const TraceStream&) = delete;
    TraceStream& operator=(const TraceStream&) = delete;

    TraceStream& operator<<(std::string_view text);
    TraceStream& operator<<(std::u16string_view text);  ///< As UTF-8.
    TraceStream& operator<<(const char* text) { return *this << std::string_view(text ? text : "(null)"); }
    TraceStream& operator<<(const char16_t* text) { return *this << std::u16string_view(text ? text : u"(null)"); }

    /// Its display text, and those of the exceptions attached to it.
    TraceStream& operator<<(const Exception& exception);

    /// A `char` as itself; a `bool` as 0 or 1.
    template <std::integral Integer>
    TraceStream& operator<<(Integer value) {
        if constexpr (std::same_as<Integer, char>) return *this << std::string_view(&value, 1);
        FormatInteger(*this, +value, format_);
        format_.width = 0;
        return *this;
    }

    /// The format of what follows. Its width holds for one insertion, the rest until the record ends.
    TraceStream& operator<<(const FormatSpec& format) {
        format_ = format;
        return *this;
    }

    /// Lets a function, such as one made by `AsList`, write to the stream.
    template <std::invocable<TraceStream&> Writer>
    TraceStream& operator<<(const Writer& writer) {
        writer(*this);
        return *this;
    }

    /// An enumeration without a printer of its own is written as its number.
    template <class Enum>
        requires std::is_enum_v<Enum>
    friend TraceStream& operator<<(TraceStream& stream, const Enum& value) {
        return stream << +static_cast<std::underlying_type_t<Enum>>(value);
    }

    void push_back(char character) {
        if (char* place = Reserve(1)) *place = character;
    }

    const FormatSpec& Format() const { return format_; }

protected:
    static constexpr uint32_t InitialCapacity = 512;

    explicit TraceStream(ITracer* tracer) : tracer_(tracer) {}
    ~TraceStream() = default;

    ITracer* const tracer_;
    char* buffer_ = nullptr;
    uint32_t length_ = 0;

private:
    char* Reserve(size_t count);
    template <class Write>
    TraceStream& WriteText(size_t characters, size_t bytes, Write write);

    uint32_t capacity_ = InitialCapacity;
    FormatSpec format_;
};

/// One value in a format of its own: `<< qor::Formatted(result, qor::Hex32)`.
template <class T>
auto Formatted(const T& value, const FormatSpec& format) {
    return [&value, format](TraceStream& stream) {
        const FormatSpec previous = stream.Format();
        stream << format << value << previous;
    };
}

/// " [ 1 , 2 ] ". `show` turns an element into what is written for it.
template <class Range, class Show>
auto AsList(const Range& range, Show show) {
    return [&range, show](TraceStream& stream) {
        stream << " [ ";
        const char* separator = "";
        for (const auto& element : range) stream << std::exchange(separator, " , ") << show(element);
        stream << " ] ";
    };
}

template <class Range>
auto AsList(const Range& range) {
    return AsList(range, [](const auto& element) -> const auto& { return element; });
}

namespace detail {

/// A record from its reservation to its commit, which also comes when an exception passes through the statement.
/// The tracer is borrowed for that long.
class TraceRecord : private TraceStream {
public:
    TraceRecord(ITracer* tracer, TraceLevel level) : TraceStream(tracer) {
        if (tracer && tracer->ReserveRecord(level, &buffer_, InitialCapacity) != result::Ok) buffer_ = nullptr;
    }
    TraceRecord(const objptr_t<ITracer>& tracer, TraceLevel level) : TraceRecord(tracer.get(), level) {}
    TraceRecord(objptr_t<ITracer>&&, TraceLevel) = delete;
    ~TraceRecord() { Commit(); }

    bool IsOpen() const { return buffer_ != nullptr; }
    TraceStream& Stream() { return *this; }

    void Commit() {
        if (buffer_) tracer_->CommitRecord(std::exchange(buffer_, nullptr), length_);
    }
};

}  // namespace detail
}  // namespace qor
