#pragma once

#include "api/time_control.h"
#include "qor/services.h"

namespace wd::parental_control {

/// The host's clock, and the way between its host form and the corrected form in which decisions are made.
/// Any thread. Every operation raises when the host fails.
struct ITimeControlWrapper {
    using DateTime = qor::datetime::DateTime;

    /// In host form.
    virtual DateTime GetCurrentTime() const = 0;
    virtual DateTime ToHostTime(DateTime corrected) const = 0;
    virtual DateTime FromHostTime(DateTime time) const = 0;
    virtual ~ITimeControlWrapper() = default;

    /// Now, in corrected form.
    DateTime GetDecisionTime() const { return FromHostTime(GetCurrentTime()); }
};

class TimeControlWrapper final : public ITimeControlWrapper {
public:
    TimeControlWrapper(qor::objptr_t<time_control::IDateTimeProvider> clock,
                       qor::objptr_t<time_control::ITimeCorrector> corrector)
        : clock_(std::move(clock)), corrector_(std::move(corrector)) {
        qor::Check(clock_ && corrector_);
    }

    DateTime GetCurrentTime() const override {
        return qor::Fetch(*clock_, &time_control::IDateTimeProvider::GetCurrentTime);
    }

    DateTime ToHostTime(DateTime corrected) const override {
        return qor::Fetch(*corrector_, &time_control::ITimeCorrector::ToHostTime, corrected);
    }

    DateTime FromHostTime(DateTime time) const override {
        return qor::Fetch(*corrector_, &time_control::ITimeCorrector::FromHostTime, time);
    }

private:
    const qor::objptr_t<time_control::IDateTimeProvider> clock_;
    const qor::objptr_t<time_control::ITimeCorrector> corrector_;
};

}  // namespace wd::parental_control
