#include "facade_desktop/internet_usage_control/control_impl.h"

#include <map>
#include <memory>

#include "internal/helpers/time_control/kept_host_times.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"
#include "services/internet_usage_control/events_sink.h"

namespace wd::internet_usage_control {
namespace {

namespace service = services::internet_usage_control;

using qor::sync::LockGuard;
using enum qor::TraceLevel;

using EventsSink = service::BasicEventsSink<IInternetUsageControlEventsSink>;

/// Puts the user in front of one service's events.
class ServiceEventsSink : public qor::ObjectBase<service::IInternetUsageControlEventsSink> {
public:
    ServiceEventsSink(qor::IServiceLocator* locator, std::shared_ptr<const EventsSink> events, UserId userSid)
        : ObjectBase(locator), events_(std::move(events)), userSid_(std::move(userSid)) {}

    qor::ResultCode InternetSessionStarted(const fc::GUID* sessionId, const DateTime* time) override {
        return Boundary([&] { events_->InternetSessionStarted(&userSid_, sessionId, time); });
    }

    qor::ResultCode BeforeInternetSessionEnded(const fc::GUID* sessionId, const DateTime* time,
                                               const InternetUsageBlockReason* reason) override {
        return Boundary([&] { events_->BeforeInternetSessionEnded(&userSid_, sessionId, time, reason); });
    }

    qor::ResultCode InternetSessionEnded(const fc::GUID* sessionId, const DateTime* startTime, const DateTime* endTime,
                                         InternetUsageBlockReason reason) override {
        return Boundary([&] { events_->InternetSessionEnded(&userSid_, sessionId, startTime, endTime, reason); });
    }

    qor::ResultCode InternetSessionBlocked(const fc::GUID* sessionId, const DateTime* time,
                                           InternetUsageBlockReason reason) override {
        return Boundary([&] { events_->InternetSessionBlocked(&userSid_, sessionId, time, reason); });
    }

private:
    const std::shared_ptr<const EventsSink> events_;
    const UserId userSid_;
};

/// A user who has been seen, in the saved context or in the settings.
struct UserEntry {
    auto Manager() const { return qor::query_interface_cast<service::IInternetUsageControlManager>(control); }

    void RefreshContext() {
        if (control) qor::CheckResult(Manager()->GetContext(&context));
    }

    /// The context, as the correction in force now reads it.
    service::InternetUsageControlContext Context(std::optional<helpers::KeptHostTimes::Reading> now) const {
        if (control) return context;
        const std::chrono::seconds by = times.MoveUnder(now);
        return {helpers::KeptHostTimes::Moved(context.dayStartTime, by), context.usedTime,
                helpers::KeptHostTimes::Moved(context.outagePeriodStartTime, by)};
    }

    service::InternetUsageControlContext context;
    helpers::KeptHostTimes times;                           ///< Of `context` while there is no control.
    qor::objptr_t<service::IInternetUsageControl> control;  ///< Null while the settings do not name the user.
};

class InternetUsageControl : public qor::ObjectBase<IInternetUsageControlManager, IInternetUsageControl> {
public:
    InternetUsageControl(qor::IServiceLocator* locator, const InternetUsageControlDependencies& dependencies,
                         const UserContextList& context);

    /// `SetSettings`, raising.
    void ApplySettings(const UserSettingsList& settings);

    qor::ResultCode SetSettings(const UserSettingsList* settings) override;
    qor::ResultCode GetContext(UserContextList* context) override;
    qor::ResultCode CheckSession(const UserId* userSid, InternetUsageControlVerdict* verdict) override;
    qor::ResultCode CheckActivity() override;
    qor::ResultCode Stop() override;

private:
    void RefreshContexts();
    void DropAbsentUsers(const UserSettingsList& settings);
    void UpdatePresentUsers(const UserSettingsList& settings);
    void CreateMissingServices(const UserSettingsList& settings);
    qor::objptr_t<service::IInternetUsageControl> FindService(const UserId& userSid);
    std::optional<helpers::KeptHostTimes::Reading> ReadClock() const {
        return helpers::KeptHostTimes::ReadNow(*clock_, *timeCorrector_);
    }

    const qor::objptr_t<time_control::IDateTimeProvider> clock_;
    const qor::objptr_t<time_control::ITimeCorrector> timeCorrector_;
    const std::shared_ptr<const EventsSink> events_;
    std::atomic<bool> stopped_ = false;

    qor::sync::CriticalSection lock_;
    std::map<UserId, UserEntry> users_;
};

InternetUsageControl::InternetUsageControl(qor::IServiceLocator* locator,
                                           const InternetUsageControlDependencies& dependencies,
                                           const UserContextList& context)
    : ObjectBase(locator),
      clock_(dependencies.clock),
      timeCorrector_(dependencies.timeCorrector),
      events_(
          std::make_shared<EventsSink>("wd::internet_usage_control::EventsSink", dependencies.eventsSink, Tracer())) {
    for (const UserContext& user : context) {
        const auto [entry, isNew] =
            users_.try_emplace(user.userSid, UserEntry{{user.dayStartTime, user.usedTime, user.outagePeriodStartTime}});
        if (isNew) entry->second.times.Keep(ReadClock());
    }
}

qor::ResultCode InternetUsageControl::SetSettings(const UserSettingsList* settings) {
    return Boundary([&] {
        qor::Check(settings);
        ApplySettings(*settings);
    });
}

void InternetUsageControl::ApplySettings(const UserSettingsList& settings) {
    const LockGuard guard(lock_);
    RefreshContexts();
    DropAbsentUsers(settings);
    UpdatePresentUsers(settings);
    CreateMissingServices(settings);
}

void InternetUsageControl::RefreshContexts() {
    for (auto& [userSid, user] : users_) user.RefreshContext();
}

void InternetUsageControl::DropAbsentUsers(const UserSettingsList& settings) {
    for (auto& [userSid, user] : users_) {
        if (!user.control || std::ranges::find(settings, userSid, &UserSettings::userSid) != settings.end()) continue;
        QOR_TRACE(Tracer(), Progress) << " delete service for user:" << userSid;
        user.control->StopSession();
        user.RefreshContext();  // only now does it hold the time of that session
        user.times.Keep(ReadClock());
        user.control.reset();
    }
}

void InternetUsageControl::UpdatePresentUsers(const UserSettingsList& settings) {
    for (const UserSettings& entry : settings) {
        const auto user = users_.find(entry.userSid);
        if (user == users_.end() || !user->second.control) continue;
        QOR_TRACE(Tracer(), Progress) << " update settings for user:" << entry.userSid;
        qor::CheckResult(user->second.Manager()->SetSettings(&entry.settings));
    }
}

void InternetUsageControl::CreateMissingServices(const UserSettingsList& settings) {
    using Factory = service::IInternetUsageControlFactory;
    for (const UserSettings& entry : settings) {
        UserEntry& user = users_[entry.userSid];
        if (user.control) continue;
        QOR_TRACE(Tracer(), Progress) << " create service for user:" << entry.userSid;
        const auto sink = qor::CreateInstance<ServiceEventsSink>(Locator(), events_, entry.userSid);
        const service::InternetUsageControlDependencies dependencies{sink.get(), clock_.get(), timeCorrector_.get()};
        const service::InternetUsageControlContext context = user.Context(ReadClock());
        user.control = qor::Fetch(*qor::GetInterface<Factory>(Locator()), &Factory::Create, &dependencies,
                                  &entry.settings, &context);
    }
}

qor::ResultCode InternetUsageControl::GetContext(UserContextList* context) {
    return Boundary([&] {
        qor::Check(context);
        const LockGuard guard(lock_);
        RefreshContexts();

        UserContextList all(context->get_allocator());
        all.reserve(users_.size());
        const auto now = ReadClock();
        for (const auto& [userSid, user] : users_) {
            const auto kept = user.Context(now);
            all.push_back({userSid, kept.dayStartTime, kept.usedTime, kept.outagePeriodStartTime});
        }
        *context = std::move(all);
    });
}

qor::objptr_t<service::IInternetUsageControl> InternetUsageControl::FindService(const UserId& userSid) {
    const LockGuard guard(lock_);
    const auto user = users_.find(userSid);
    return user != users_.end() ? user->second.control : nullptr;
}

qor::ResultCode InternetUsageControl::CheckSession(const UserId* userSid, InternetUsageControlVerdict* verdict) {
    if (!userSid || !verdict) return qor::result::InvalidArgument;
    if (stopped_) return qor::result::False;
    try {
        // With the lock left, so that the checks of different users run side by side.
        if (const auto control = FindService(*userSid)) {
            qor::CheckResult(control->CheckSession(verdict));
        } else {
            *verdict = {};
        }
        return qor::result::Ok;
    } catch (...) {
        QOR_TRACE(Tracer(), Error) << "wd::internet_usage_control::InternetUsageControl::CheckSession"
                                   << " Failed on CheckSession with user: " << *userSid;
        return CurrentExceptionToResult();
    }
}

qor::ResultCode InternetUsageControl::CheckActivity() {
    return Boundary([&] {
        const LockGuard guard(lock_);
        if (stopped_) return qor::result::False;
        for (const auto& [userSid, user] : users_) {
            if (user.control) qor::CheckResult(user.control->CheckActivity());
        }
        return qor::result::Ok;
    });
}

qor::ResultCode InternetUsageControl::Stop() {
    return Boundary([&] {
        const LockGuard guard(lock_);
        stopped_ = true;
        for (const auto& [userSid, user] : users_) {
            if (!user.control || qor::Succeeded(user.control->StopSession())) continue;
            QOR_TRACE(Tracer(), Warning) << " Error on stop session for user " << userSid;
        }
    });
}

class InternetUsageControlFactory : public qor::ObjectBase<IInternetUsageControlFactory> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode CreateInternetUsageControl(const UserSettingsList* settings,
                                               const InternetUsageControlDependencies* dependencies,
                                               const UserContextList* context, IInternetUsageControl** out) override {
        return Boundary([&] {
            qor::Check(settings && dependencies && context && out);
            auto control = qor::CreateInstance<InternetUsageControl>(Locator(), *dependencies, *context);
            control->ApplySettings(*settings);
            *out = control.detach();
        });
    }
};

}  // namespace

qor::ResultCode GetControlFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<InternetUsageControlFactory>(locator, out);
}

}  // namespace wd::internet_usage_control
