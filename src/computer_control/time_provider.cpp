#include "computer_control/time_provider.h"

#include <algorithm>
#include <mutex>

#include "qor/rtl/error_handling.h"

namespace ComputerControl {
namespace {

std::mutex clockLock;
std::shared_ptr<TimeProvider> currentProvider;

std::shared_ptr<TimeProvider> RequireTimeProvider() {
    auto provider = GetTimeProvider();
    qor::Check(provider);
    return provider;
}

}  // namespace

void SetTimeProvider(std::shared_ptr<TimeProvider> provider) {
    const std::lock_guard guard(clockLock);
    currentProvider.swap(provider);
}

std::shared_ptr<TimeProvider> GetTimeProvider() {
    const std::lock_guard guard(clockLock);
    return currentProvider;
}

UnixTime Now() {
    return static_cast<UnixTime>(RequireTimeProvider()->GetCurrentTime());
}

std::tm ToLocalTime(UnixTime time) {
    std::tm local{};
    RequireTimeProvider()->GetLocalTime(local, static_cast<int32_t>(time));
    return local;
}

platform::CalendarTime ToLocalCalendarTime(UnixTime time) {
    const std::tm local = ToLocalTime(time);
    const auto part = [](int value) { return static_cast<uint16_t>(value); };
    return {.year = part(local.tm_year + 1900),
            .month = part(local.tm_mon + 1),
            .dayOfWeek = part(local.tm_wday),
            .day = part(local.tm_mday),
            .hour = part(local.tm_hour),
            .minute = part(local.tm_min),
            .second = part(local.tm_sec)};
}

int64_t FromHostTime(UnixTime time) {
    return RequireTimeProvider()->FromHostTime(time);
}

UnixTime ToHostTime(int64_t corrected) {
    return static_cast<UnixTime>(RequireTimeProvider()->ToHostTime(corrected));
}

std::optional<wd::helpers::KeptHostTimes::Reading> ReadClock() noexcept {
    std::optional<wd::helpers::KeptHostTimes::Reading> reading;
    qor::Boundary(nullptr, [&] {
        const UnixTime now = Now();
        const int64_t trusted = FromHostTime(now);
        reading = {std::chrono::seconds(trusted - now), qor::datetime::DateTime::FromUnixSeconds(trusted)};
    });
    return reading;
}

uint32_t SecondsBetween(UnixTime earlier, UnixTime later) {
    return std::max(static_cast<int32_t>(later - earlier), 0);
}

}  // namespace ComputerControl
