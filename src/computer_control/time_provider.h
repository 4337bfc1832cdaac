#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>

#include "internal/helpers/time_control/kept_host_times.h"
#include "platform/calendar.h"

/// The clock of computer control. Times are seconds since 1970. Any thread; a failure raises.
class TimeProvider {
public:
    virtual ~TimeProvider() = default;

    virtual int64_t GetCurrentTime() = 0;
    /// The local time that the product shows at `time`, a time of `GetCurrentTime`'s clock.
    virtual void GetLocalTime(std::tm& local, int32_t time) = 0;

    /// A time of `GetCurrentTime`'s clock in the product's corrected form, in which days are kept, and back.
    virtual int64_t FromHostTime(int64_t time) = 0;
    virtual int64_t ToHostTime(int64_t corrected) = 0;
};

namespace ComputerControl {

void SetTimeProvider(std::shared_ptr<TimeProvider> provider);
std::shared_ptr<TimeProvider> GetTimeProvider();

/// Seconds since 1970.
using UnixTime = uint32_t;

inline constexpr int32_t SecondsPerDay = 86400;

// These ask the provider that has been set.
UnixTime Now();
std::tm ToLocalTime(UnixTime time);
platform::CalendarTime ToLocalCalendarTime(UnixTime time);
/// Seconds since 1970 in the product's corrected form, and back.
int64_t FromHostTime(UnixTime time);
UnixTime ToHostTime(int64_t corrected);
/// The trusted clock now; none where it cannot be read.
std::optional<wd::helpers::KeptHostTimes::Reading> ReadClock() noexcept;

/// 0 when the clock has stepped back.
uint32_t SecondsBetween(UnixTime earlier, UnixTime later);

}  // namespace ComputerControl
