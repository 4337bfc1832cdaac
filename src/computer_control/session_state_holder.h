#pragma once

#include "computer_control/records.h"
#include "computer_control/time_provider.h"
#include "internal/helpers/time_control/usage_day.h"
#include "qor/rtl/guid.h"

namespace ComputerControl {

enum class SessionState : uint32_t {
    Running = 0,
    Down = 1,
    DownPending = 2,  ///< A lock is pending, or has been made, after a block that came while running.
    Connecting = 3,
    Block = 4,  ///< The same after a block that came while connecting.
};

/// A session's state and its account of time. The session's state lock guards it.
class CSessionStateHolder {
public:
    SessionState GetState() const { return m_state; }

    /// Leaving `Down` refreshes.
    void SetState(SessionState state);

    /// Begins a new stretch of use without booking the running one; on a new day, with nothing used.
    void Refresh();

    /// Books the running stretch of use, and begins a new one.
    void UpdateDuration();

    /// Follows the clock to the day of the usage. True when a new day has begun, with nothing used.
    bool FollowDay();

    /// The running stretch of use.
    uint32_t GetCurrentSessionDuration();
    /// Never more than a day holds.
    uint32_t GetDayUsage() {
        return wd::helpers::ToStoredSeconds(std::chrono::seconds(m_dayUsage) +
                                            std::chrono::seconds(GetCurrentSessionDuration()));
    }

    /// When the last refresh began a stretch of use.
    UnixTime GetStretchStart() const { return m_refreshTime; }

    UnixTime GetOutageStartTime() const { return m_outageStartTime; }
    void SetOutageStartTime(UnixTime time) { m_outageStartTime = time; }
    const fc::GUID& GetUuid() const { return m_uuid; }

    /// Its `DayRecorded` is the moment at which the usage's allowance began, by the host's clock as it runs now.
    CUserContext GetContext();

    /// False, taking none of its usage, for a context of a day that has ended: the day after begins from it.
    bool SetContext(const CUserContext& context);

private:
    static constexpr UnixTime Never = UINT32_MAX;

    void BeginStretch(UnixTime now);
    wd::helpers::UsageDay::Turn FollowDay(UnixTime now);
    static wd::helpers::UsageDay::Instant Corrected(UnixTime time);
    static UnixTime ToHostTime(wd::helpers::UsageDay::Instant corrected);

    SessionState m_state = SessionState::Down;
    fc::GUID m_uuid = qor::CreateGuid();
    uint32_t m_dayUsage = 0;
    UnixTime m_outageStartTime = 0;
    wd::helpers::UsageDay m_day;
    UnixTime m_refreshTime = Never;

    // The running stretch is added up from one reading of the clock to the next. A clock that steps back thus neither
    // gives used time back nor stops the count until it has caught up, and sleep between two readings adds nothing.
    UnixTime m_lastAccountingTime = Never;
    UnixTime m_lastReading = Never;
    uint32_t m_stretch = 0;
};

}  // namespace ComputerControl
