#pragma once

#include <optional>

#include "api/time_control.h"
#include "qor/services.h"

namespace wd::services::social_network_control {

using qor::datetime::DateTime;

/// The product's clock.
class TimeProviderWrapper {
public:
    explicit TimeProviderWrapper(qor::objptr_t<time_control::IDateTimeProvider> provider)
        : provider_(std::move(provider)) {}

    /// Raises when the clock fails.
    DateTime GetCurrentTime() const { return qor::Fetch(*provider_, &time_control::IDateTimeProvider::GetCurrentTime); }

    std::optional<DateTime> TryGetCurrentTime() const {
        DateTime now;
        if (qor::Failed(provider_->GetCurrentTime(&now))) return std::nullopt;
        return now;
    }

private:
    qor::objptr_t<time_control::IDateTimeProvider> provider_;
};

}  // namespace wd::services::social_network_control
