#pragma once

#include <optional>
#include <source_location>
#include <type_traits>

#include "qor/interfaces.h"
#include "qor/rtl/exceptions.h"
#include "qor/system/sync/lock.h"

namespace qor {

namespace detail {
[[noreturn]] void ThrowCheckFailed(const char16_t* message, std::source_location where);
[[noreturn]] void ThrowCheckResultFailed(ResultCode result, const char16_t* message, std::source_location where);

/// What a failed check says when its caller does not say what the failure means.
template <class Condition>
constexpr const char16_t* CheckMessage = std::is_pointer_v<Condition> || requires(const Condition& object) {
    object.operator->();
} ? u"a required object is missing" : u"a condition does not hold";
inline constexpr const char16_t* CallFailed = u"a call failed";
}  // namespace detail

/// Raises `CheckFailedException` for a false condition or a null pointer, with `message` saying what failed.
template <class Condition>
    requires(!std::is_same_v<Condition, ResultCode>)
void Check(const Condition& condition, const char16_t* message = detail::CheckMessage<Condition>,
           std::source_location where = std::source_location::current()) {
    if (!condition) [[unlikely]]
        detail::ThrowCheckFailed(message, where);
}

/// Raises `CheckResultFailedException` for a failure, with `message` saying what failed, and passes a success on.
inline ResultCode CheckResult(ResultCode result, const char16_t* message = detail::CallFailed,
                              std::source_location where = std::source_location::current()) {
    if (Failed(result)) [[unlikely]]
        detail::ThrowCheckResultFailed(result, message, where);
    return result;
}

/// For a call whose only success is `Ok`.
inline void CheckOk(ResultCode result, const char16_t* message = detail::CallFailed,
                    std::source_location where = std::source_location::current()) {
    if (result != result::Ok) [[unlikely]]
        detail::ThrowCheckResultFailed(result, message, where);
}

/// In a catch block: the failure that stands for the exception, after its text has been traced as an error.
ResultCode TraceCurrentExceptionToResult(ITracer* tracer, const char* prefix = "") noexcept;

/// A failure that lasts while an operation is tried again and again, as a lookup on a timer is: it is traced when it
/// begins or changes, and not while it repeats. Any thread.
class LastingFailure {
public:
    /// In a catch block: as `qor::TraceCurrentExceptionToResult`, but with no trace when the exception repeats the
    /// failure that lasts. It is the one that lasts from then on.
    ResultCode TraceCurrentExceptionToResult(ITracer* tracer, const char* prefix = "") noexcept;

    /// After a success: whether it ends a failure.
    bool End() noexcept;

private:
    sync::CriticalSection lock_;
    std::optional<WString> lasting_;
};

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
