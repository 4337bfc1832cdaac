#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

#include "platform/calendar.h"

/// The clock of computer control. Times are seconds since 1970. Any thread; a failure raises.
class TimeProvider {
public:
    virtual ~TimeProvider() = default;

    virtual int64_t GetCurrentTime() = 0;
    virtual void GetLocalTime(std::tm& local, int32_t time) = 0;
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

/// 0 when the clock has stepped back.
uint32_t SecondsBetween(UnixTime earlier, UnixTime later);

}  // namespace ComputerControl
