#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "api/computer_control.h"
#include "qor/trace.h"

namespace ComputerControl {

/// Allowed time, in seconds since local midnight. Both ends belong to it.
struct TimePeriod {
    int32_t from = 0;
    int32_t to = 0;

    bool operator==(const TimePeriod&) const = default;
};

struct DayScheduleSettings {
    bool useDayLimit = false;
    uint32_t dayLimitInSeconds = 0;
    bool useOutage = false;
    uint32_t outageRegularityInSeconds = 0;  ///< The longest continuous use before a break.
    uint32_t outageDurationInSeconds = 0;
    bool usePeriods = false;
    std::vector<TimePeriod> periodsList;

    bool operator==(const DayScheduleSettings&) const = default;
};

/// Sunday first.
using WeekScheduleSettings = std::array<DayScheduleSettings, 7>;

struct CUserControlSettings {
    bool bIsEnabled = false;
    WeekScheduleSettings scheduleSettings;
    bool m_askToBlock = false;  ///< The product's resolver is asked before a lock.

    bool operator==(const CUserControlSettings&) const = default;
};

/// What must survive a restart. Its times are seconds since 1970.
struct CUserContext {
    uint32_t DayUsageDuration = 0;
    uint32_t OutageStartTime = 0;  ///< 0 when there has been no break.
    uint32_t DayRecorded = 0;      ///< When the allowance of the day to which the record belongs began.

    bool operator==(const CUserContext&) const = default;
};

// By the user's SID.
using UserSettingsMap = std::map<std::string, CUserControlSettings>;
using UserContextMap = std::map<std::string, CUserContext>;

qor::TraceStream& operator<<(qor::TraceStream& stream, const UserSettingsMap& users);
qor::TraceStream& operator<<(qor::TraceStream& stream, const UserContextMap& users);

enum class ControlState : uint32_t { Started = 0, Stopped = 1 };
enum class CheckerState : uint32_t { None = 0, Warning = 1, Block = 2 };
enum class CheckerType : int32_t { None = -1, DayLimit = 0, Schedule = 1, Outage = 2 };

ControllerType ToControllerType(CheckerType type);

namespace CommonTypes {

/// A checker's verdict.
struct CheckerInfo {
    CheckerState state = CheckerState::None;
    uint32_t seconds = 0;  ///< The time left with `Warning`; the delay before the lock with `Block`.

    bool operator==(const CheckerInfo&) const = default;
};

}  // namespace CommonTypes

using CommonTypes::CheckerInfo;

}  // namespace ComputerControl
