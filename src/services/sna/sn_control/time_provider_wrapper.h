#pragma once

#include "api/time_control.h"
#include "qor/services.h"

namespace wd::services::social_network_control {

using qor::datetime::DateTime;

/// The product's clock, raising when it fails.
class TimeProviderWrapper {
public:
    explicit TimeProviderWrapper(qor::objptr_t<time_control::IDateTimeProvider> provider)
        : provider_(std::move(provider)) {}

    DateTime GetCurrentTime() const { return qor::Fetch(*provider_, &time_control::IDateTimeProvider::GetCurrentTime); }

private:
    qor::objptr_t<time_control::IDateTimeProvider> provider_;
};

}  // namespace wd::services::social_network_control
