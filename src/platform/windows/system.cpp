#include "platform/windows/win32.h"
// The Windows headers below rely on the one above.
#include <cstring>

#include <objbase.h>

#include "platform/clock.h"
#include "platform/guid.h"
#include "platform/memory.h"
#include "platform/thread.h"
#include "platform/time_zone.h"
#include "platform/unicode.h"

namespace platform {
namespace {

TransitionRule ToRule(const SYSTEMTIME& rule) {
    return ReadTransitionRule({.month = rule.wMonth,
                               .dayOfWeek = rule.wDayOfWeek,
                               .day = rule.wDay,
                               .hour = rule.wHour,
                               .minute = rule.wMinute});
}

/// Before Windows Vista only the current year's rules can be had.
bool ReadTimeZone(uint16_t year, TIME_ZONE_INFORMATION& zone) {
    static const auto forYear =
        FindInKernel32<BOOL WINAPI(USHORT, void*, TIME_ZONE_INFORMATION*)>("GetTimeZoneInformationForYear");
    return forYear ? forYear(year, nullptr, &zone) : GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID;
}

}  // namespace

void* AllocateFromProcessHeap(size_t size) noexcept {
    return HeapAlloc(GetProcessHeap(), 0, size);
}

void FreeToProcessHeap(void* block) noexcept {
    HeapFree(GetProcessHeap(), 0, block);
}

uint32_t ConcurrencyHint() noexcept {
    return GetCurrentThreadId() / 4;  // the ids are multiples of four
}

Error CreateGuid(std::array<uint8_t, 16>& bytes) {
    GUID guid;
    if (FAILED(CoCreateGuid(&guid))) return error::GeneralFailure;
    std::memcpy(bytes.data(), &guid, bytes.size());
    return error::None;
}

uint64_t native::SystemTime() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return uint64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime;
}

uint64_t native::TickCount() {
    static const auto tickCount64 = FindInKernel32<ULONGLONG WINAPI()>("GetTickCount64");
    return tickCount64 ? tickCount64() : GetTickCount();
}

Error native::QueryTimeZone(uint16_t year, TimeZoneRules& rules) {
    TIME_ZONE_INFORMATION zone{};
    if (!ReadTimeZone(year, zone)) return LastError();
    rules = {.bias = zone.Bias,
             .toStandard = ToRule(zone.StandardDate),
             .standardBias = zone.StandardBias,
             .toDaylight = ToRule(zone.DaylightDate),
             .daylightBias = zone.DaylightBias};
    return error::None;
}

Error SelectTimeZone(const std::string&) {
    return error::NotSupported;
}

char16_t native::ToLower(char16_t unit) {
    const wchar_t original = unit;
    wchar_t lower;
    return LCMapStringW(LOCALE_INVARIANT, LCMAP_LOWERCASE, &original, 1, &lower, 1) == 1 ? lower : original;
}

}  // namespace platform
