/*
 * Formats `printf`-style messages and hands them to the report manager's tracer, which is looked
 * up anew for each message.
 */
#include "computer_control/trace.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "computer_control/report_manager.h"
#include "qor/rtl/scope_exit.h"

namespace ComputerControl {
namespace {

std::string Format(const char* format, std::va_list arguments) {
    std::va_list forMeasuring;
    va_copy(forMeasuring, arguments);
    // Measuring uses up a `va_list`, hence the copy. A negative length becomes empty text.
    const int length = std::vsnprintf(nullptr, 0, format, forMeasuring);
    va_end(forMeasuring);

    std::string text(std::max(length, 0), '\0');
    // The terminator falls on the string's own: "abc" needs 3 + 1.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

}  // namespace

qor::ITracer* Tracer() {
    const CReportManager* reports = CReportManager::Existing();
    return reports ? reports->Service<qor::ITracer>() : nullptr;
}

void detail::TracePrintf(MessageLevel level, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const qor::ScopeExit end([&] { va_end(arguments); });
    // `Debug` is traced as `Progress`, like `Info`.
    QOR_TRACE(Tracer(), level == Error ? qor::TraceLevel::Error : qor::TraceLevel::Progress)
        << Format(format, arguments);
}

}  // namespace ComputerControl
