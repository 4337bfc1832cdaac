#include "qor/rtl/error_handling.h"

#include <stdexcept>

#include "qor/services.h"
#include "qor/trace.h"

namespace qor {

void detail::ThrowCheckFailed(std::source_location where) {
    throw CheckFailedException(where);
}

void detail::ThrowCheckResultFailed(ResultCode result, std::source_location where) {
    throw CheckResultFailedException(result, {}, where);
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
        return result::UnknownException;
    }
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
