#pragma once

#include "api/http/block_page.h"
#include "api/http/pipeline.h"
#include "api/time_control.h"
#include "api/time_restriction.h"
#include "api/users.h"
#include "qor/rtl/guid.h"

// An internet session is a stretch of a user's web traffic without a long pause. All times are in host form.

namespace wd::internet_usage_control {

using qor::datetime::DateTime;

enum class InternetUsageBlockReason : uint32_t { None = 0, DayLimitReached = 1, OutsideSchedule = 2, BreakTime = 3 };
enum class RecommendedAction : uint32_t { Allow = 0, Block = 1 };

struct InternetUsageControlVerdict {
    RecommendedAction recommendedAction = RecommendedAction::Allow;
    InternetUsageBlockReason verdictReason = InternetUsageBlockReason::None;

    bool operator==(const InternetUsageControlVerdict&) const = default;
};

template <class Sink>
struct Dependencies {
    Sink* eventsSink = nullptr;  ///< Without one, events are dropped.
    time_control::IDateTimeProvider* clock = nullptr;
    time_control::ITimeCorrector* timeCorrector = nullptr;
};

}  // namespace wd::internet_usage_control

// The service: one user's internet time.

namespace wd::services::internet_usage_control {

using qor::datetime::DateTime;
using wd::internet_usage_control::InternetUsageBlockReason;
using wd::internet_usage_control::InternetUsageControlVerdict;

struct InternetUsageControlSettings {
    uint32_t extendedSessionPeriodInSeconds = 300;  ///< A pause of this length ends a session.
    uint32_t beforeStopEventPeriodInSeconds = 600;  ///< How long before the end the warning comes.
    TimeRestriction weekSchedule;
};

struct InternetUsageControlContext {
    DateTime dayStartTime;
    int32_t usedTime = 0;  ///< The seconds of that day's sessions that have ended.
    DateTime outagePeriodStartTime;

    bool operator==(const InternetUsageControlContext&) const = default;
};

/// Called with the service's lock held. A failure is only traced.
struct IInternetUsageControlEventsSink : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x4138baae;

    virtual qor::ResultCode InternetSessionStarted(const fc::GUID* sessionId, const DateTime* time) = 0;

    /// The warning. `time` is when the session will have to end.
    virtual qor::ResultCode BeforeInternetSessionEnded(const fc::GUID* sessionId, const DateTime* time,
                                                       const InternetUsageBlockReason* reason) = 0;
    virtual qor::ResultCode InternetSessionEnded(const fc::GUID* sessionId, const DateTime* startTime,
                                                 const DateTime* endTime, InternetUsageBlockReason reason) = 0;

    /// With an id of its own each time while no session runs.
    virtual qor::ResultCode InternetSessionBlocked(const fc::GUID* sessionId, const DateTime* time,
                                                   InternetUsageBlockReason reason) = 0;
};

using InternetUsageControlDependencies = wd::internet_usage_control::Dependencies<IInternetUsageControlEventsSink>;

/// Any thread.
struct IInternetUsageControl : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x022f5b96;

    /// May the user go on? If so, the call counts as activity, and begins a session when none runs.
    virtual qor::ResultCode CheckSession(InternetUsageControlVerdict* verdict) = 0;

    /// Warns, and ends a session that is idle or out of time.
    virtual qor::ResultCode CheckActivity() = 0;
    virtual qor::ResultCode StopSession() = 0;
};

struct IInternetUsageControlManager : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x3650d749;

    /// A running session is judged again at once, and may be warned again.
    virtual qor::ResultCode SetSettings(const InternetUsageControlSettings* settings) = 0;
    virtual qor::ResultCode GetContext(InternetUsageControlContext* context) = 0;
};

struct IInternetUsageControlFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x3742ec09;

    virtual qor::ResultCode Create(const InternetUsageControlDependencies* dependencies,
                                   const InternetUsageControlSettings* settings,
                                   const InternetUsageControlContext* context, IInternetUsageControl** control) = 0;
};

}  // namespace wd::services::internet_usage_control

// The facade, for all users, and its HTTP filters.

namespace wd::internet_usage_control {

struct UserSettings {
    UserId userSid;
    services::internet_usage_control::InternetUsageControlSettings settings;
};

struct UserContext {
    UserId userSid;
    DateTime dayStartTime;
    int32_t usedTime = 0;
    DateTime outagePeriodStartTime;

    bool operator==(const UserContext&) const = default;
};

using UserSettingsList = qor::Vector<UserSettings>;
using UserContextList = qor::Vector<UserContext>;

/// The services' events, each with its user in front. It must not call back into the facade.
struct IInternetUsageControlEventsSink : qor::IObject {
    virtual qor::ResultCode InternetSessionStarted(const UserId* userSid, const fc::GUID* sessionId,
                                                   const DateTime* time) = 0;
    virtual qor::ResultCode BeforeInternetSessionEnded(const UserId* userSid, const fc::GUID* sessionId,
                                                       const DateTime* time,
                                                       const InternetUsageBlockReason* reason) = 0;
    virtual qor::ResultCode InternetSessionEnded(const UserId* userSid, const fc::GUID* sessionId,
                                                 const DateTime* startTime, const DateTime* endTime,
                                                 InternetUsageBlockReason reason) = 0;
    virtual qor::ResultCode InternetSessionBlocked(const UserId* userSid, const fc::GUID* sessionId,
                                                   const DateTime* time, InternetUsageBlockReason reason) = 0;
};

using InternetUsageControlDependencies = Dependencies<IInternetUsageControlEventsSink>;

/// Any thread. After `Stop` the two checks answer `False` and do nothing.
struct IInternetUsageControl : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xdae9fb1d;

    /// A user without settings is allowed.
    virtual qor::ResultCode CheckSession(const UserId* userSid, InternetUsageControlVerdict* verdict) = 0;

    /// To be called every few seconds.
    virtual qor::ResultCode CheckActivity() = 0;

    /// Ends all sessions, for good.
    virtual qor::ResultCode Stop() = 0;
};

struct IInternetUsageControlManager : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x20e8f4a2;

    /// A user who leaves the settings keeps the time used. A failure leaves done what was done before it.
    virtual qor::ResultCode SetSettings(const UserSettingsList* settings) = 0;

    /// Of every user ever seen, in the order of their SIDs. Running sessions are not included: `Stop` first.
    virtual qor::ResultCode GetContext(UserContextList* context) = 0;
};

struct IInternetUsageControlFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x21facfe2;

    virtual qor::ResultCode CreateInternetUsageControl(const UserSettingsList* settings,
                                                       const InternetUsageControlDependencies* dependencies,
                                                       const UserContextList* context,
                                                       IInternetUsageControl** control) = 0;
};

using IResponseProviderLocator = IBlockPageProviderLocator<InternetUsageControlVerdict, 0x41e174a2>;

struct IFilterFactoryProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x61d65575;

    virtual qor::ResultCode GetRequestFilterFactory(IInternetUsageControl* control,
                                                    pipeline::IRequestFilterFactory** factory) = 0;
    virtual qor::ResultCode GetResponseFilterFactory(IInternetUsageControl* control,
                                                     pipeline::IResponseFilterFactory** factory) = 0;
};

}  // namespace wd::internet_usage_control
