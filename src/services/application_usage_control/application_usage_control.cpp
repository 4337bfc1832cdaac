#include "services/application_usage_control/application_usage_control.h"

#include <vector>

#include "qor/system/sync/lock.h"
#include "services/application_usage_control/app_session.h"
#include "services/application_usage_control/blocked_only_event_sink.h"
#include "services/application_usage_control/decision_maker.h"
#include "services/application_usage_control/printers.h"

namespace wd::services::application_usage_control {
namespace {

using enum qor::TraceLevel;

struct SavedUsage {
    static SavedUsage Of(const ApplicationUsageSavedContext& context) {
        return {context.dayUsedTimeInSeconds, context.outageStartTime, context.graceEndTime};
    }

    ApplicationUsageSavedContext For(const qor::Hash16& hash) const {
        return {hash, dayUsedTimeInSeconds, outageStartTime, graceEndTime};
    }

    // In host form
    uint32_t dayUsedTimeInSeconds = 0;
    DateTime outageStartTime;
    DateTime graceEndTime;
};

/// One user's applications. The day's usage of each lies in one of three places: `startupUsage_` until the application
/// is first seen, its session while it runs, and `endedSessionsUsage_` otherwise.
class ApplicationUsageControl : public qor::ObjectBase<IApplicationUsageControl, IApplicationUsageControlManager> {
public:
    ApplicationUsageControl(qor::IServiceLocator* locator, const ServiceDependencies& dependencies)
        : ObjectBase(locator),
          environment_(Tracer(), dependencies),
          blockedOnlyEventsSink_(qor::CreateSimpleObject<BlockedOnlyEventSink>(dependencies.eventsSink)) {}

    void Initialize(const ApplicationUsageControlSettings& settings, const ApplicationUsageControlContext& context) {
        QOR_TRACE(Tracer(), Progress) << " Initialize with settings:" << settings;
        decisionMaker_.SetSettings(settings);
        LoadContext(context);
    }

    qor::ResultCode OnStartApplication(const ApplicationInfo& info) override {
        return Locked([&] { HandleApplicationEvent(info, Event::Started); });
    }

    qor::ResultCode OnActivateApplication(const ApplicationInfo& info) override {
        return Locked([&] { HandleApplicationEvent(info, Event::Activated); });
    }

    qor::ResultCode OnDetectApplication(const ApplicationInfo& info) override {
        return Locked([&] { HandleApplicationEvent(info, Event::Detected); });
    }

    qor::ResultCode SaveApplicationUsedTime(const qor::Hash16& applicationHash, const uint64_t& applicationId,
                                            uint32_t processId) override {
        return Locked([&] {
            const ApplicationKey key{applicationHash, applicationId};
            ApplicationSession* const session = FindSession(key);
            if (!session) return;
            session->RemoveProcess(processId);
            if (!session->HasProcesses()) EndSession(key, *session);
        });
    }

    qor::ResultCode CheckActivity() override {
        return Locked([&] {
            beginsLate_ = false;  // what ran when control began has been seen
            UpdateDay();
            TerminateSurvivors();
            return CheckSessions();
        });
    }

    /// The facade then looks at every running process afresh.
    qor::ResultCode SetSettings(const ApplicationUsageControlSettings& settings) override {
        return Locked([&] {
            QOR_TRACE(Tracer(), Progress) << " Set settings:" << settings;
            decisionMaker_.SetSettings(settings);
            survivors_.clear();
        });
    }

    qor::ResultCode SaveContext(ApplicationUsageControlContext* context) override {
        return Locked([&] {
            qor::Check(context);
            // In host form by the correction in force now, which may have moved since the day began.
            context->currentDayStartTime =
                day_.IsSet() ? environment_.time.ToHostTime(helpers::ToDateTime(day_.Start())) : DateTime(0);
            AppendUsage(context->controlledApplicationContexts);
        });
    }

private:
    enum class Event { Started, Activated, Detected };

    template <class Body>
    qor::ResultCode Locked(Body body) {
        return Boundary([&] {
            const qor::sync::LockGuard guard(lock_);
            return body();
        });
    }

    void HandleApplicationEvent(const ApplicationInfo& info, Event event);
    void ClaimStartupUsage(const ApplicationKey& key);
    bool HandleExistingSession(const ApplicationInfo& info, Event event, ApplicationSession& session);
    SavedUsage GetUsageToContinue(const ApplicationKey& key);
    std::unique_ptr<ApplicationSession> CreateSession(const ApplicationInfo& info, Event event);
    ApplicationSession* FindSession(const ApplicationKey& key);
    void EndSession(const ApplicationKey& key, ApplicationSession& session);
    qor::ResultCode CheckSessions();
    void KeepSurvivor(uint32_t processId);
    void TerminateSurvivors();

    helpers::UsageDay::Turn UpdateDay();
    void LoadContext(const ApplicationUsageControlContext& context);
    void AppendUsage(qor::Vector<ApplicationUsageSavedContext>& applications);
    void TraceUsage(const char* action, const ApplicationKey& key, const SavedUsage& usage) const;

    const Environment environment_;
    const qor::objptr_t<IApplicationUsageControlEventsSink> blockedOnlyEventsSink_;

    // One lock for all, so that usage is never seen on its way between two tables, or between two days.
    qor::sync::CriticalSection lock_;
    DecisionMakerRegistry decisionMaker_{environment_};
    helpers::UsageDay day_;
    std::map<qor::Hash16, SavedUsage> startupUsage_;
    ApplicationMap<SavedUsage> endedSessionsUsage_;
    ApplicationMap<std::unique_ptr<ApplicationSession>> sessions_;
    std::vector<uint32_t> survivors_;  // refused at their start, but not yet terminated
    bool beginsLate_ = false;
};

// Sessions

void ApplicationUsageControl::HandleApplicationEvent(const ApplicationInfo& info, Event event) {
    if (event == Event::Detected && beginsLate_) event = Event::Activated;
    const auto key = ApplicationKey::Of(info);
    ClaimStartupUsage(key);
    ApplicationSession* const running = FindSession(key);
    if (running && HandleExistingSession(info, event, *running)) return;

    auto session = CreateSession(info, event);
    if (event != Event::Started) return sessions_.Assign(key, std::move(session));
    if (session->HasSurvivors()) KeepSurvivor(info.processId);
}

void ApplicationUsageControl::ClaimStartupUsage(const ApplicationKey& key) {
    const auto found = startupUsage_.find(key.applicationHash);
    if (found == startupUsage_.end()) return;
    TraceUsage(" Loading init context", key, found->second);
    endedSessionsUsage_.Assign(key, found->second);
    startupUsage_.erase(found);
}

bool ApplicationUsageControl::HandleExistingSession(const ApplicationInfo& info, Event event,
                                                    ApplicationSession& session) {
    if (event != Event::Started) {
        session.AddProcess(info.processId);
        return true;
    }
    const bool canRun = session.CanRun();
    QOR_TRACE(Tracer(), Progress) << "Check canRun for appId: " << info.applicationId << ", result=" << canRun;
    if (canRun) return false;

    const qor::ResultCode answer = environment_.processController->TerminateProcess(info.processId);
    QOR_TRACE(Tracer(), Progress) << "Terminate app with pid: " << info.processId << ", appId: " << info.applicationId
                                  << ", result=" << answer;
    if (qor::Failed(answer)) KeepSurvivor(info.processId);
    return true;
}

/// A process that a start has refused, but that could not be terminated, is tried again at each check.
void ApplicationUsageControl::KeepSurvivor(uint32_t processId) {
    if (std::ranges::count(survivors_, processId) != 0) return;
    QOR_TRACE(Tracer(), Warning) << "Process with pid: " << static_cast<int32_t>(processId)
                                 << " is terminated at the next check";
    survivors_.push_back(processId);
}

void ApplicationUsageControl::TerminateSurvivors() {
    std::erase_if(survivors_, [&](uint32_t processId) {
        return qor::Succeeded(environment_.processController->TerminateProcess(processId));
    });
}

SavedUsage ApplicationUsageControl::GetUsageToContinue(const ApplicationKey& key) {
    if (ApplicationSession* session = FindSession(key)) return SavedUsage::Of(session->GetSavedContext());
    const SavedUsage* ended = endedSessionsUsage_.Find(key);
    return ended ? *ended : SavedUsage();
}

std::unique_ptr<ApplicationSession> ApplicationUsageControl::CreateSession(const ApplicationInfo& info, Event event) {
    auto decisionMaker = decisionMaker_.GetApplicationDecisionMaker(info);
    const auto [usedSeconds, outageStart, graceEnd] = GetUsageToContinue(ApplicationKey::Of(info));
    const auto corrected = [&](DateTime time) { return time.IsSet() ? environment_.time.FromHostTime(time) : time; };
    const ApplicationSession::InitialState initial{.applicationInfo = info,
                                                   .day = day_,
                                                   .usedTimeToday = std::chrono::seconds(usedSeconds),
                                                   .breakStart = corrected(outageStart),
                                                   .graceGranted = event == Event::Detected,
                                                   .graceEnd = corrected(graceEnd),
                                                   .checkOnly = event == Event::Started};
    const auto& sink = event == Event::Started ? blockedOnlyEventsSink_ : environment_.eventsSink;
    return std::make_unique<ApplicationSession>(environment_, std::move(decisionMaker), sink, initial);
}

ApplicationSession* ApplicationUsageControl::FindSession(const ApplicationKey& key) {
    const auto* session = sessions_.Find(key);
    return session ? session->get() : nullptr;
}

void ApplicationUsageControl::EndSession(const ApplicationKey& key, ApplicationSession& session) {
    const auto usage = SavedUsage::Of(session.GetSavedContext());
    decisionMaker_.SaveDecisionState(key);
    TraceUsage(" Saving appUsedTime", key, usage);
    endedSessionsUsage_.Assign(key, usage);
    endedSessionsUsage_.UpdateHash(key);  // the saved context knows an application by its hash alone
    sessions_.Erase(key);
}

qor::ResultCode ApplicationUsageControl::CheckSessions() {
    qor::ResultCode firstFailure = qor::result::Ok;
    const auto attempt = [&](auto step) {
        const qor::ResultCode answer = Boundary(step);
        if (qor::Succeeded(firstFailure)) firstFailure = answer;
    };

    // A session whose end could not be recorded must not go on using time.
    std::vector<ApplicationKey> finished;
    sessions_.ForEach([&](const ApplicationKey& key, const auto& session) {
        attempt([&] { session->HasProcesses() ? session->CheckActivity() : finished.push_back(key); });
    });
    for (const ApplicationKey& key : finished) attempt([&] { EndSession(key, *FindSession(key)); });
    return firstFailure;
}

// The day's usage

/// Running sessions follow the day by themselves.
helpers::UsageDay::Turn ApplicationUsageControl::UpdateDay() {
    using enum helpers::UsageDay::Turn;
    const DateTime now = environment_.time.GetDecisionTime();
    const auto turn = day_.Follow(helpers::ToInstant(now), helpers::LocalWallClock());
    if (turn == Corrected) QOR_TRACE(Tracer(), Progress) << " The clock has been put back: the usage moves to today";
    if (turn == NewDay) {
        startupUsage_.clear();
        endedSessionsUsage_.Clear();
    }
    return turn;
}

/// The context's usage is loaded unless a later day has begun since.
void ApplicationUsageControl::LoadContext(const ApplicationUsageControlContext& context) {
    beginsLate_ = context.beginsLate;
    const DateTime saved = context.currentDayStartTime;
    if (saved.IsSet() && saved != DateTime(0)) {
        day_ = helpers::UsageDay(helpers::ToInstant(environment_.time.FromHostTime(saved)));
    }
    if (UpdateDay() == helpers::UsageDay::Turn::NewDay) return;
    for (const auto& application : context.controlledApplicationContexts) {
        SavedUsage usage = SavedUsage::Of(application);
        const auto [used, isImpossible] = helpers::ReadStoredUsage(usage.dayUsedTimeInSeconds);
        if (isImpossible) {
            QOR_TRACE(Tracer(), qor::TraceLevel::Warning)
                << " A stored usage of " << usage.dayUsedTimeInSeconds
                << " s for app with hash=" << PrintHash(application.applicationHash)
                << " is more than a day holds: the day is spent";
        }
        usage.dayUsedTimeInSeconds = helpers::ToStoredSeconds(used);
        startupUsage_[application.applicationHash] = usage;
    }
}

void ApplicationUsageControl::AppendUsage(qor::Vector<ApplicationUsageSavedContext>& applications) {
    endedSessionsUsage_.ForEach([&](const ApplicationKey& key, SavedUsage& usage) {
        ApplicationSession* const session = FindSession(key);
        const auto entry = session ? session->GetSavedContext() : usage.For(key.applicationHash);
        usage = SavedUsage::Of(entry);
        TraceUsage(" Saving context", key, usage);
        applications.push_back(entry);
    });
    sessions_.ForEach([&](const ApplicationKey& key, const auto& session) {
        if (!endedSessionsUsage_.Find(key)) applications.push_back(session->GetSavedContext());
    });
    for (const auto& [hash, usage] : startupUsage_) applications.push_back(usage.For(hash));
}

void ApplicationUsageControl::TraceUsage(const char* action, const ApplicationKey& key, const SavedUsage& usage) const {
    QOR_TRACE(Tracer(), Progress) << action << " for app with hash=" << PrintHash(key.applicationHash)
                                  << ", id=" << key.applicationId
                                  << ": dayUsedTimeInSeconds=" << usage.dayUsedTimeInSeconds
                                  << ", outageStartTime=" << usage.outageStartTime.Ticks();
}

class ApplicationUsageControlFactory : public qor::ObjectBase<IApplicationUsageControlFactory> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode CreateApplicationUsageControl(const ServiceDependencies& dependencies,
                                                  const ApplicationUsageControlSettings& settings,
                                                  const ApplicationUsageControlContext& context,
                                                  IApplicationUsageControl** out) override {
        return Boundary([&] {
            qor::Check(out);
            qor::Check(dependencies.contentCategorizer && dependencies.processController);
            qor::Check(dependencies.dateTimeProvider && dependencies.eventsSink);
            qor::Check(dependencies.blockRequestResolver && dependencies.eventsSenderStateChecker);
            qor::Check(dependencies.timeService && dependencies.additionalTimeUsedGetter);
            auto service = qor::CreateInstance<ApplicationUsageControl>(Locator(), dependencies);
            service->Initialize(settings, context);
            *out = service.detach();
        });
    }
};

}  // namespace

qor::ResultCode GetApplicationUsageServiceObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<ApplicationUsageControlFactory>(locator, out);
}

}  // namespace wd::services::application_usage_control
