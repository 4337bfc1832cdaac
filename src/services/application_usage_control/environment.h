#pragma once

#include "api/application_usage_control/service.h"
#include "internal/helpers/time_control/time_control_wrapper.h"

namespace wd::services::application_usage_control {

using qor::datetime::DateTime;
using qor::datetime::Duration;

/// What the parts of one user's service share. It outlives them, and the service's lock guards them all.
struct Environment : ServiceDependencies {
    Environment(qor::ITracer* tracer, const ServiceDependencies& dependencies)
        : ServiceDependencies(dependencies), tracer(tracer), time(dateTimeProvider, timeService) {}

    const qor::objptr_t<qor::ITracer> tracer;
    const parental_control::TimeControlWrapper time;
};

/// Truncates.
constexpr int64_t WholeSeconds(Duration duration) {
    return duration_cast<std::chrono::seconds>(duration).count();
}

/// A clock that has stepped back has measured nothing.
constexpr Duration NotNegative(Duration duration) {
    return std::max(duration, Duration::zero());
}

}  // namespace wd::services::application_usage_control
