#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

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
/// Whether `now` lies on a later local day than `since`. A clock that has been set back begins no day, so that the
/// usage of the day that it left is kept.
bool IsDayChanged(UnixTime since, UnixTime now);

/// 0 when the clock has stepped back.
uint32_t SecondsBetween(UnixTime earlier, UnixTime later);

}  // namespace ComputerControl
