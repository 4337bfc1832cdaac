#include "qor/rtl/error_handling.h"

#include <stdexcept>

#include "qor/services.h"
#include "qor/text/cast.h"
#include "qor/trace.h"

namespace qor {

void detail::ThrowCheckFailed(const char16_t* message, std::source_location where) {
    throw CheckFailedException(message, where);
}

void detail::ThrowCheckResultFailed(ResultCode result, const char16_t* message, std::source_location where) {
    throw CheckResultFailedException(result, message, where);
}

ResultCode TraceCurrentExceptionToResult(ITracer* tracer, const char* prefix) noexcept {
    const auto traced = [&](const auto& text, ResultCode failure) {
        QOR_TRACE(tracer, TraceLevel::Error) << (prefix ? prefix : "") << text;
        return failure;
    };
    try {
        throw;
    } catch (const contract::RequireViolation& error) {
        return traced(error, result::RequireViolation);
    } catch (const contract::InvariantViolation& error) {
        return traced(error, result::InvariantViolation);
    } catch (const contract::EnsureViolation& error) {
        return traced(error, result::EnsureViolation);
    } catch (const ResultCodeException& error) {
        // An exception is a failure, whatever result it carries.
        return traced(error, Failed(error.Result()) ? error.Result() : result::Unexpected);
    } catch (const Exception& error) {
        return traced(error, result::UnknownException);
    } catch (const std::bad_alloc& error) {
        return traced(error.what(), result::OutOfMemory);
    } catch (const std::length_error& error) {
        return traced(error.what(), result::OutOfMemory);
    } catch (const std::exception& error) {
        return traced(error.what(), result::UnknownException);
    } catch (...) {
        return traced("an exception of no known class", result::UnknownException);
    }
}

ResultCode LastingFailure::TraceCurrentExceptionToResult(ITracer* tracer, const char* prefix) noexcept {
    std::optional<WString> failure;
    try {
        try {
            throw;
        } catch (const Exception& error) {
            failure = GetExceptionDisplayText(error);
        } catch (const std::exception& error) {
            failure = text::NarrowToWide(error.what());
        }
    } catch (...) {
        // One of no known class, or one whose text found no room, is traced each time.
        failure.reset();
    }
    const sync::LockGuard guard(lock_);
    const bool lasts = failure && failure == lasting_;
    lasting_ = std::move(failure);
    return lasts ? CurrentExceptionToResult() : qor::TraceCurrentExceptionToResult(tracer, prefix);
}

bool LastingFailure::End() noexcept {
    const sync::LockGuard guard(lock_);
    return std::exchange(lasting_, std::nullopt).has_value();
}

ResultCode ObjectConstructionExceptionToResult(IServiceLocator* locator) noexcept {
    return TraceCurrentExceptionToResult(TryGetInterface<ITracer>(locator).get(),
                                         "Exception during object construction: ");
}

void TraceFailedCheck(ITracer* tracer, const char* expression, std::source_location where) {
    QOR_TRACE(tracer, TraceLevel::Error) << SourceFile(where) << ":" << where.line() << "(" << expression
                                         << "),(bool) failed: result = 0";
}

void TraceFailedCall(ITracer* tracer, const char* expression, ResultCode result, std::source_location where) {
    QOR_TRACE(tracer, TraceLevel::Error) << SourceFile(where) << ":" << where.line() << "(" << expression
                                         << "),(QOR_SUCCEEDED(_result)) failed: result = " << Formatted(result, Hex32);
}

}  // namespace qor
