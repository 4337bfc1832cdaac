#include "computer_control/time_provider.h"

#include <algorithm>
#include <mutex>
#include <tuple>

#include "computer_control/trace.h"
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

bool IsDayChanged(UnixTime since, UnixTime now) {
    if (static_cast<int32_t>(now - since) > SecondsPerDay) {
        TraceMessage(Info, "IsDayChanged: 24 hours difference, first: %d, second: %d", since, now);
        return true;
    }
    const std::tm before = ToLocalTime(since), after = ToLocalTime(now);
    if (std::tie(after.tm_year, after.tm_yday) <= std::tie(before.tm_year, before.tm_yday)) return false;
    TraceMessage(Info, "IsDayChanged: different days of week");
    return true;
}

uint32_t SecondsBetween(UnixTime earlier, UnixTime later) {
    return std::max(static_cast<int32_t>(later - earlier), 0);
}

}  // namespace ComputerControl
