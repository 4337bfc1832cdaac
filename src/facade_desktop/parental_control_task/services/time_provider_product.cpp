#include "facade_desktop/parental_control_task/services/time_provider_product.h"

#include "qor/services.h"

using namespace qor::datetime;
using namespace wd::time_control;

namespace {

/// 0 is the first of January.
int DayOfYear(const LocalTime& time) {
    uint32_t days = time.day - 1;
    for (uint32_t month = 0; month + 1 < time.month; ++month) days += DaysInMonth(month, time.year);
    return static_cast<int>(days);
}

}  // namespace

TimeProviderProduct::TimeProviderProduct(qor::IServiceLocator* locator)
    : clock_(qor::GetInterface<IDateTimeProvider>(locator)),
      converter_(
          qor::Fetch(*qor::GetInterface<ITimeCorrectorProvider>(locator), &ITimeCorrectorProvider::GetTimeCorrector)) {}

int64_t TimeProviderProduct::GetCurrentTime() {
    const qor::sync::LockGuard guard(lock_);
    qor::Check(clock_);
    return qor::Fetch(*clock_, &IDateTimeProvider::GetCurrentTime).ToUnixSeconds();
}

void TimeProviderProduct::GetLocalTime(std::tm& local, int32_t time) {
    const LocalTime parts =
        ToLocalTime(qor::Fetch(*Converter(), &ITimeCorrector::FromHostTime, DateTime::FromUnixSeconds(time)));
    local = {.tm_sec = parts.second,
             .tm_min = parts.minute,
             .tm_hour = parts.hour,
             .tm_mday = parts.day,
             .tm_mon = parts.month - 1,
             .tm_year = parts.year - 1900,
             .tm_wday = parts.dayOfWeek,
             .tm_yday = DayOfYear(parts),
             .tm_isdst = parts.isDaylightTime};
}

int64_t TimeProviderProduct::FromHostTime(int64_t time) {
    return qor::Fetch(*Converter(), &ITimeCorrector::FromHostTime, DateTime::FromUnixSeconds(time)).ToUnixSeconds();
}

int64_t TimeProviderProduct::ToHostTime(int64_t corrected) {
    return qor::Fetch(*Converter(), &ITimeCorrector::ToHostTime, DateTime::FromUnixSeconds(corrected)).ToUnixSeconds();
}

void TimeProviderProduct::ReleaseServices() {
    const qor::sync::LockGuard guard(lock_);
    clock_.reset();
    converter_.reset();
}

qor::objptr_t<ITimeCorrector> TimeProviderProduct::Converter() {
    const qor::sync::LockGuard guard(lock_);
    qor::Check(converter_);
    return converter_;
}
