#pragma once

#include <concepts>
#include <string>
#include <type_traits>

#include "qor/trace.h"

namespace ComputerControl {

enum MessageLevel { Info = 0, Error = 1, Debug = 2 };

/// The report manager's; null while there is none.
qor::ITracer* Tracer();

namespace detail {

void TracePrintf(MessageLevel level, const char* format, ...);

inline const char* PrintfArgument(const char* text) {
    return text;
}

inline const char* PrintfArgument(const std::string& text) {
    return text.c_str();
}

template <class Number>
    requires std::integral<Number> || std::is_enum_v<Number>
int PrintfArgument(Number number) {
    return static_cast<int>(number);
}

}  // namespace detail

/// In the manner of `printf`. Every number and enumeration is passed as an `int`, every text as a C string.
template <class... Args>
void TraceMessage(MessageLevel level, const char* format, const Args&... args) {
    detail::TracePrintf(level, format, detail::PrintfArgument(args)...);
}

}  // namespace ComputerControl
