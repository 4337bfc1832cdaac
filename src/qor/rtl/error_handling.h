#pragma once

#include <source_location>
#include <type_traits>

#include "qor/interfaces.h"
#include "qor/rtl/exceptions.h"

namespace qor {

namespace detail {
[[noreturn]] void ThrowCheckFailed(std::source_location where);
[[noreturn]] void ThrowCheckResultFailed(ResultCode result, std::source_location where);
}  // namespace detail

/// Raises `CheckFailedException` for a false condition or a null pointer.
template <class Condition>
    requires(!std::is_same_v<Condition, ResultCode>)
void Check(const Condition& condition, std::source_location where = std::source_location::current()) {
    if (!condition) [[unlikely]]
        detail::ThrowCheckFailed(where);
}

/// Raises `CheckResultFailedException` for a failure, and passes a success on.
inline ResultCode CheckResult(ResultCode result, std::source_location where = std::source_location::current()) {
    if (Failed(result)) [[unlikely]]
        detail::ThrowCheckResultFailed(result, where);
    return result;
}

/// For a call whose only success is `Ok`.
inline void CheckOk(ResultCode result, std::source_location where = std::source_location::current()) {
    if (result != result::Ok) [[unlikely]]
        detail::ThrowCheckResultFailed(result, where);
}

/// In a catch block: the failure that stands for the exception, after its text has been traced as an error.
ResultCode TraceCurrentExceptionToResult(ITracer* tracer, const char* prefix = "") noexcept;

/// The same without a trace.
inline ResultCode CurrentExceptionToResult() noexcept {
    return TraceCurrentExceptionToResult(nullptr);
}

/// The same for a constructor that threw, with the locator's tracer if it has one.
ResultCode ObjectConstructionExceptionToResult(IServiceLocator* locator) noexcept;

/// The edge where exceptions become results. `body` returns a result, or nothing for `Ok`. `tracer` may be null.
template <class Body>
ResultCode Boundary(ITracer* tracer, Body&& body) noexcept {
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            return result::Ok;
        } else {
            static_assert(std::is_same_v<decltype(body()), ResultCode>);
            return body();
        }
    } catch (...) {
        return TraceCurrentExceptionToResult(tracer);
    }
}

/// For the few checks that answer with a result instead of raising. Traces, as an error,
/// "file:line(expression),(bool) failed: result = 0".
void TraceFailedCheck(ITracer* tracer, const char* expression,
                      std::source_location where = std::source_location::current());

/// Likewise "file:line(expression),(QOR_SUCCEEDED(_result)) failed: result = 0x80000046".
void TraceFailedCall(ITracer* tracer, const char* expression, ResultCode result,
                     std::source_location where = std::source_location::current());

}  // namespace qor
