#include "facade_desktop/parental_control_task/task.h"

#include <functional>
#include <optional>
#include <set>

#include "api/task/task.h"
#include "computer_control/manager.h"
#include "facade_desktop/parental_control_task/activity_checker/activity_checker.h"
#include "facade_desktop/parental_control_task/application_usage_control/application_usage_control.h"
#include "facade_desktop/parental_control_task/computer_control/settings_converter.h"
#include "facade_desktop/parental_control_task/context/context_converters/application_usage_control.h"
#include "facade_desktop/parental_control_task/context/context_converters/computer_control.h"
#include "facade_desktop/parental_control_task/context/context_converters/social_network_control.h"
#include "facade_desktop/parental_control_task/context/context_serialization_task.h"
#include "facade_desktop/parental_control_task/dumps.h"
#include "facade_desktop/parental_control_task/filter_holder/filter_holder.h"
#include "facade_desktop/parental_control_task/internet_usage_control/internet_usage_control_impl.h"
#include "facade_desktop/parental_control_task/safe_search_control/safe_search_control_impl.h"
#include "facade_desktop/parental_control_task/search_activity/search_activity.h"
#include "facade_desktop/parental_control_task/search_activity/search_result_event_sink.h"
#include "facade_desktop/parental_control_task/services/time_provider_product.h"
#include "facade_desktop/parental_control_task/social_network_control/settings_converter.h"
#include "facade_desktop/parental_control_task/social_network_control/social_network_control.h"
#include "facade_desktop/parental_control_task/ssl_filter/ssl_connection_filter_factory.h"
#include "facade_desktop/parental_control_task/user_sessions/session_table.h"
#include "facade_desktop/parental_control_task/user_sessions/user_session_controller_dummy.h"
#include "facade_desktop/parental_control_task/user_sessions/user_session_events_handler.h"
#include "facade_desktop/parental_control_task/web_site_control/web_site_control_impl.h"
#include "internal/helpers/parental_control/active_sessions_getter.h"
#include "internal/helpers/user_info/principalid_converters.h"
#include "qor/system/sync/snapshot.h"

namespace wd::parental_control {
namespace {

using ComputerControl::CEventSessionStateChanged;
using ComputerControl::SessionEvent;
using wd::application_usage_control::ApplicationUsageSettings;
using wd::computer_control::IUserSessionController;
using enum qor::TraceLevel;

constexpr uint32_t SafeSearchFilterValue = 20;

/// What the controls hand over as they stop. A part is missing when its control did not run, or failed to stop.
struct CollectedContext {
    std::optional<qor::Vector<SocialNetworkUserContext>> socialNetwork;
    std::optional<qor::Vector<ApplicationControlUserContext>> applications;
    std::optional<qor::Vector<ComputerControlUserContext>> computer;
};

/// The host's logon sessions, as one look found them.
struct LogonSessions {
    std::set<uint32_t> listed;
    std::set<uint32_t> active;
    std::set<uint32_t> inactive;  ///< A session whose state cannot be read is in neither.
};

/// Raises when the sessions cannot be listed.
LogonSessions ReadLogonSessions(IUserSessionController& controller) {
    LogonSessions sessions;
    for (const uint32_t sessionId : qor::Fetch(controller, &IUserSessionController::GetActiveSessions)) {
        sessions.listed.insert(sessionId);
        bool isInactive = true;
        if (qor::Failed(controller.GetSessionState(sessionId, &isInactive))) continue;
        (isInactive ? sessions.inactive : sessions.active).insert(sessionId);
    }
    return sessions;
}

/// Where the task manager's calls have brought the task.
enum class Lifecycle {
    Stopped,
    /// A start failed half-way. Nothing is rolled back: what it completed stays in force until the next `Start` or
    /// `Stop`, which stops it all as `Stop` does. It hears of no logon, so the applications that it finds when its
    /// application control begins may have started while control was due, and are judged as started.
    StartFailed,
    Started,
};

/// Drives the controls with the parent's settings, and keeps their context across restarts.
///
/// `Start` and `Stop` alternate. A `Start` on a task that has started changes nothing and answers `AlreadyDone`; a
/// `Start` after a failed one is whole: it first stops what the failed one left, saving its usage as `Stop` does, and
/// then starts afresh, with application control begun late. A `Stop` of a task that has stopped stops nothing, and
/// stores back what the store holds.
///
/// Three kinds of thread enter it. The task manager's calls take `lifecycleLock_`. The timers and the session events
/// never take that lock, so `Stop` can wait for them while it holds it.
class BrenmarTask : public qor::ObjectBase<app_core::task_manager::task::ITask, ITaskConstruct, ITaskSettings>,
                    private internal::IUserSessionEventsSink {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode Initialize();
    void FinalRelease() noexcept;

    qor::ResultCode Construct(const TaskSettings& settings) override;
    qor::ResultCode Start() override;
    qor::ResultCode SetSettings(const TaskSettings& settings) override;
    qor::ResultCode Stop() override;

private:
    void NotifyUserSessionStarted(uint32_t sessionId) override;
    void StartSession(uint32_t sessionId);
    void NotifyUserSessionStopped(uint32_t sessionId) override;
    void StopSession(uint32_t sessionId);
    void NotifyUserSessionDestroyed(uint32_t sessionId) override;
    void EndSession(uint32_t sessionId);

    void CreateUserSessionController();
    void InitializeSessionStorageByActiveSessions();
    void DestroyControls();

    qor::ResultCode LoadContext(TaskContext& context) const;
    void StartSubsystems(const TaskSettings& settings, const TaskContext& context,
                         const ConnectionFilterRegistration& connectionFilter, bool beginsLate);
    void ScheduleRepeatedContextSaving(const TimedControls& controls);
    void InitializeActivityChecker(const TimedControls& controls);
    /// Takes one step of a catch-up: a failure is traced, and leaves the rest to the next check.
    using Attempt = std::function<void(const std::function<void()>& step)>;
    void CatchUpWithLogons();
    void CatchUpWithSessions();
    void CompleteUnfinishedStarts(const LogonSessions& sessions, const Attempt& attempt);
    void CatchUpWithUnheardEvents(const LogonSessions& sessions, const Attempt& attempt);

    void StartControls(const TaskSettings& settings, const TaskContext& context, bool beginsLate);
    qor::ResultCode StopControls();
    void CloseEventsAndTimers();
    void StopSubsystems(CollectedContext& collected);
    qor::ResultCode SaveContext(CollectedContext collected) const;

    void CreateTimeProvider();
    void CreateComputerControl();
    void StartComputerControl(const TaskSettings& settings, const TaskContext& context);
    void StopComputerControl(CollectedContext& collected);

    std::shared_ptr<application_usage_control::ApplicationUsageControl> StartApplicationUsageControl(
        const TaskSettings& settings, const TaskContext& context, bool beginsLate) const;
    void SetApplicationUsageControlSettings(const UserId& leavingUser = {});
    void BeginApplicationControlLate() noexcept;
    void UpdateApplicationUsageControlState(const PrincipalId& user, bool active);
    void SwitchOffApplicationUsageControlForInactiveUsers(ApplicationUsageSettings& settings) const;
    std::map<uint32_t, UserId> GetActiveSessionUsers() const;
    bool HasOtherActiveSession(const PrincipalId& user, uint32_t sessionId) const;

    std::shared_ptr<social_network_control::SocialNetworkControl> StartSocialNetworkControl(
        const TaskSettings& settings, const TaskContext& context,
        const ConnectionFilterRegistration& connectionFilter) const;
    void SetSocialNetworkControlSettings(const TaskSubsystems& subsystems, const TaskSettings& settings,
                                         const ConnectionFilterRegistration& connectionFilter) const;
    qor::Vector<SocialNetworkUserContext> StopSocialNetworkControl(const TaskSubsystems& subsystems) const;

    // Set by Initialize, and from then on safe to use on any thread.
    qor::objptr_t<IUserSessionController> sessionController_;
    qor::objptr_t<IContextStorage> contextStorage_;
    bool canWritePersonalInfoToTraces_ = false;
    SessionTable sessionTable_;
    std::shared_ptr<TimeProviderProduct> timeProvider_;
    std::unique_ptr<computer_control::IComputerControl> computerControl_;
    std::shared_ptr<BrenmarReports> keywordReports_;
    std::shared_ptr<BrenmarHttpMsgReports> messageReports_;
    std::optional<web_site_control::WebSiteControl> webSiteControl_;
    std::optional<safe_search_control::SafeSearchControl> safeSearchControl_;

    // These stay empty: the host drives their controls itself.
    std::unique_ptr<internet_usage_control::InternetUsageControl> internetUsageControl_;
    std::unique_ptr<key_word_control::KeyWordControl> keyWordControl_;
    std::unique_ptr<personal_info_control::PersonalInfoControl> personalInfoControl_;
    std::unique_ptr<file_download_control::FileDownloadControl> fileDownloadControl_;

    // Written by the task manager, and read by session events and the checks.
    std::atomic<Lifecycle> lifecycle_ = Lifecycle::Stopped;
    qor::sync::Snapshot<TaskSettings> settings_;
    qor::sync::Snapshot<std::optional<TaskSubsystems>> subsystems_;

    // Held from reading the settings to applying them, so that a session event never puts older ones over newer.
    qor::sync::CriticalSection applicationSettingsLock_;

    // What a failure left undone, which the next activity check does: the starts of logon sessions that could not
    // be handed on in full, under a lock that every session event takes too, so that a retry never overtakes one;
    // and application settings that have not reached application control.
    qor::sync::CriticalSection sessionEventsLock_;
    std::set<uint32_t> unfinishedStarts_;
    std::atomic<bool> isApplicationControlBehind_ = false;
    qor::LastingFailure catchUpFailure_;
    // The session events promised no logon: a user whose control begins may have started applications unheard, and
    // each check makes up for what they did not tell, from what the host lists.
    std::atomic<bool> mayMissLogons_ = false;
    // Under the same lock: the sessions that the task has started and not stopped, and those that the host listed at
    // the last look.
    std::set<uint32_t> startedSessions_;
    std::set<uint32_t> lastListed_;

    qor::sync::CriticalSection lifecycleLock_;
    bool isComputerControlStarted_ = false;
    ssl_filter::ConnectionFilterSource connectionFilter_;
    std::optional<facade_desktop::search_activity::SearchActivity> searchActivity_;
    std::optional<PeriodicJob> contextSaving_;
    std::optional<PeriodicJob> activityCheck_;
    std::optional<UserSessionSubscription> sessionEvents_;
};

// Creation and release

qor::ResultCode BrenmarTask::Initialize() {
    return Boundary([&] {
        CreateUserSessionController();
        InitializeSessionStorageByActiveSessions();
        CreateTimeProvider();
        keywordReports_ = std::make_shared<BrenmarReports>();
        messageReports_ = std::make_shared<BrenmarHttpMsgReports>();
        CreateComputerControl();
        webSiteControl_.emplace(Locator());
        safeSearchControl_.emplace(Locator(), SafeSearchFilterValue);
        searchActivity_.emplace(Locator(), qor::CreateSimpleObject<search_activity::SearchResultEventSink>(Locator()));
        canWritePersonalInfoToTraces_ = QueryHostOption(Locator());
        contextStorage_ = qor::GetInterface<IContextStorage>(Locator());
    });
}

void BrenmarTask::FinalRelease() noexcept {
    CloseEventsAndTimers();
    DestroyControls();
}

void BrenmarTask::DestroyControls() {
    safeSearchControl_.reset();
    webSiteControl_.reset();
    computerControl_.reset();
    if (timeProvider_) timeProvider_->ReleaseServices();
}

void BrenmarTask::CreateUserSessionController() {
    sessionController_ = qor::TryGetInterface<IUserSessionController>(Locator());
    if (sessionController_) return;
    QOR_TRACE(Tracer(), Warning) << "BrenmarTask: no UserSessionController available, created dummy";
    sessionController_ = qor::CreateSimpleObject<wd::computer_control::UserSessionControllerDummy>();
}

void BrenmarTask::InitializeSessionStorageByActiveSessions() {
    QOR_TRACE(Tracer(), Progress) << "BrenmarTask::InitializeSessionStorageByActiveSessions";
    for (uint32_t sessionId : helpers::GetActiveSessions(*sessionController_)) {
        PrincipalId user;
        if (qor::Failed(sessionController_->GetSessionUser(sessionId, &user))) continue;
        sessionTable_.Add(sessionId, std::move(user));
        QOR_TRACE(Tracer(), Progress) << "session " << sessionId;
    }
}

// Settings

qor::ResultCode BrenmarTask::Construct(const TaskSettings& settings) {
    return Boundary([&] {
        const qor::sync::LockGuard guard(lifecycleLock_);
        settings_.Set(settings);
        QOR_TRACE(Tracer(), Progress) << "Settings for Parental Control task arrived in construct:";
        TraceTaskSettings(*this, settings, canWritePersonalInfoToTraces_);
    });
}

qor::ResultCode BrenmarTask::SetSettings(const TaskSettings& settings) {
    return Boundary([&] {
        const qor::sync::LockGuard guard(lifecycleLock_);
        TraceTaskSettings(*this, settings, canWritePersonalInfoToTraces_);
        settings_.Set(settings);

        const auto& connectionFilter = connectionFilter_.Update(Locator(), settings);
        computerControl_->SetSettings(computer_control::ConvertSettings(settings));
        webSiteControl_->SetSettings(web_site_control::ConvertSettings(settings), connectionFilter);
        safeSearchControl_->SetSettings(safe_search_control::CollectSafeSearchUsers(settings), connectionFilter);
        searchActivity_->SetSettings(CollectSearchActivityUsers(settings));

        const auto subsystems = subsystems_.Get();
        if (!*subsystems) return;
        SetApplicationUsageControlSettings();
        SetSocialNetworkControlSettings(**subsystems, settings, connectionFilter);
    });
}

// Start

qor::ResultCode BrenmarTask::Start() {
    return Boundary([&] {
        const qor::sync::LockGuard guard(lifecycleLock_);
        if (lifecycle_ == Lifecycle::Started) {
            QOR_TRACE(Tracer(), Warning) << "BrenmarTask: the task has started already, a second start changes nothing";
            return qor::result::AlreadyDone;
        }
        // Timers, session events and controls that a failed start left would go on beside the new ones. Where this
        // start fails before it starts anything, the next one stops again what is stopped, and begins late too.
        const bool isAfterFailedStart = lifecycle_ == Lifecycle::StartFailed;
        if (isAfterFailedStart) {
            QOR_TRACE(Tracer(), Warning) << "BrenmarTask: an earlier start failed, what it left is stopped first";
            if (const qor::ResultCode stopped = StopControls(); qor::Failed(stopped)) return stopped;
        }

        const auto settings = settings_.Get();
        TaskContext context;
        if (const qor::ResultCode loaded = LoadContext(context); qor::Failed(loaded)) return loaded;
        lifecycle_ = Lifecycle::StartFailed;  // until the last step has been taken
        StartControls(*settings, context, isAfterFailedStart);
        lifecycle_ = Lifecycle::Started;
        Boundary([&] { CatchUpWithLogons(); });
        return qor::result::Ok;
    });
}

/// Applications that run when the controls start after a failed start may have started while control was due:
/// `beginsLate` judges them as started.
void BrenmarTask::StartControls(const TaskSettings& settings, const TaskContext& context, bool beginsLate) {
    StartComputerControl(settings, context);

    const auto& connectionFilter = connectionFilter_.Update(Locator(), settings);
    StartSubsystems(settings, context, connectionFilter, beginsLate);
    webSiteControl_->Start(web_site_control::ConvertSettings(settings), connectionFilter);
    safeSearchControl_->Start(safe_search_control::CollectSafeSearchUsers(settings), connectionFilter);
    searchActivity_->SetSettings(CollectSearchActivityUsers(settings));
    searchActivity_->Start();

    const TimedControls controls{
        .computer = *computerControl_, .internetUsage = internetUsageControl_.get(), .subsystems = **subsystems_.Get()};
    ScheduleRepeatedContextSaving(controls);
    InitializeActivityChecker(controls);
    sessionEvents_.emplace(Locator(), static_cast<IUserSessionEventsSink&>(*this));
    mayMissLogons_ = sessionEvents_->MayMissLogons();
}

/// A failure has been traced by the storage.
qor::ResultCode BrenmarTask::LoadContext(TaskContext& context) const {
    QOR_TRACE(Tracer(), Progress) << "Loading context from qor storage";
    const qor::ResultCode loaded = contextStorage_->Load(context);
    if (qor::Succeeded(loaded)) QOR_TRACE(Tracer(), Progress) << "Loaded context:\n" << context;
    return loaded;
}

void BrenmarTask::StartSubsystems(const TaskSettings& settings, const TaskContext& context,
                                  const ConnectionFilterRegistration& connectionFilter, bool beginsLate) {
    TaskSubsystems subsystems;
    subsystems.applicationUsage = StartApplicationUsageControl(settings, context, beginsLate);
    subsystems.socialNetwork = StartSocialNetworkControl(settings, context, connectionFilter);
    subsystems_.Set(std::move(subsystems));
}

void BrenmarTask::ScheduleRepeatedContextSaving(const TimedControls& controls) {
    QOR_TRACE(Tracer(), Progress) << "wd::parental_control::BrenmarTask::ScheduleRepeatedContextSaving";
    const ContextProvider provider(Locator(), controls);
    contextSaving_.emplace(qor::CreateSimpleObject<ContextSerializationTask>(Locator(), contextStorage_, provider),
                           ContextSerializationTask::Period);
}

void BrenmarTask::InitializeActivityChecker(const TimedControls& controls) {
    QOR_TRACE(Tracer(), Progress) << "Initializing rules checker";
    activityCheck_.emplace(
        qor::CreateSimpleObject<ActivityChecker>(Locator(), controls, [this] { CatchUpWithSessions(); }),
        ActivityChecker::Period);
}

/// Nobody reports a logon that came while the task was stopped, or still starting. The controls have begun with the
/// sessions that the task knew.
void BrenmarTask::CatchUpWithLogons() {
    const qor::sync::LockGuard guard(sessionEventsLock_);
    const LogonSessions sessions = ReadLogonSessions(*sessionController_);
    lastListed_ = sessions.listed;
    for (const uint32_t sessionId : sessions.active) {
        if (sessionTable_.Find(sessionId)) {
            startedSessions_.insert(sessionId);
        } else {
            Boundary([&] { NotifyUserSessionStarted(sessionId); });
        }
    }
}

/// Completes what a failure left undone at a logon or a change of settings, so that it switches no control off for
/// longer than until the next check. The failure has been traced where it happened; a retry that fails is not.
void BrenmarTask::CatchUpWithSessions() {
    const qor::sync::LockGuard guard(sessionEventsLock_);
    bool isStillBehind = false;
    const Attempt attempt = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (...) {
            isStillBehind = true;
            catchUpFailure_.TraceCurrentExceptionToResult(Tracer());
        }
    };
    if (mayMissLogons_ || !unfinishedStarts_.empty()) {
        attempt([&] {
            const LogonSessions sessions = ReadLogonSessions(*sessionController_);
            CompleteUnfinishedStarts(sessions, attempt);
            if (mayMissLogons_) CatchUpWithUnheardEvents(sessions, attempt);
        });
    }
    if (isApplicationControlBehind_.exchange(false)) attempt([&] { SetApplicationUsageControlSettings(); });
    if (!isStillBehind) catchUpFailure_.End();
}

void BrenmarTask::CompleteUnfinishedStarts(const LogonSessions& sessions, const Attempt& attempt) {
    for (const uint32_t sessionId : std::set(unfinishedStarts_)) {
        if (!sessions.active.contains(sessionId)) {
            unfinishedStarts_.erase(sessionId);
            continue;
        }
        attempt([&] {
            // What the user has started since the logon did not start before application control.
            BeginApplicationControlLate();
            StartSession(sessionId);
            QOR_TRACE(Tracer(), Progress) << "BrenmarTask: the start of session " << sessionId << " is complete";
        });
    }
}

/// Handles each change that the host lists and the session events did not tell, as its event would have been: a
/// logon or an unlock, a lock or a logoff, and the end of a session. A session whose state cannot be read stays as it
/// was. An event that comes after all finds the change handled.
void BrenmarTask::CatchUpWithUnheardEvents(const LogonSessions& sessions, const Attempt& attempt) {
    for (const uint32_t sessionId : sessions.active) {
        if (startedSessions_.contains(sessionId) || unfinishedStarts_.contains(sessionId)) continue;
        attempt([&] {
            QOR_TRACE(Tracer(), Progress) << "BrenmarTask: session " << sessionId << " has started unheard";
            StartSession(sessionId);
        });
    }
    for (const uint32_t sessionId : std::set(startedSessions_)) {
        if (sessions.listed.contains(sessionId) && !sessions.inactive.contains(sessionId)) continue;
        attempt([&] {
            QOR_TRACE(Tracer(), Progress) << "BrenmarTask: session " << sessionId << " has stopped unheard";
            StopSession(sessionId);
        });
    }
    for (const uint32_t sessionId : std::exchange(lastListed_, sessions.listed)) {
        if (sessions.listed.contains(sessionId) || !sessionTable_.Find(sessionId)) continue;
        attempt([&] {
            QOR_TRACE(Tracer(), Progress) << "BrenmarTask: session " << sessionId << " has ended unheard";
            EndSession(sessionId);
        });
    }
}

// Stop

qor::ResultCode BrenmarTask::Stop() {
    return Boundary([&] {
        const qor::sync::LockGuard guard(lifecycleLock_);
        lifecycle_ = Lifecycle::Stopped;
        QOR_TRACE(Tracer(), Progress) << "Stopping brenmar task";
        return StopControls();
    });
}

/// Stops what runs, and saves what it has counted. A control that fails to stop holds up neither the others nor the
/// saving.
qor::ResultCode BrenmarTask::StopControls() {
    CloseEventsAndTimers();
    CollectedContext collected;
    if (safeSearchControl_->IsStarted()) Boundary([&] { safeSearchControl_->Stop(); });
    Boundary([&] { webSiteControl_->Stop(); });
    searchActivity_->Stop();
    Boundary([&] { StopSubsystems(collected); });
    Boundary([&] { StopComputerControl(collected); });
    return SaveContext(std::move(collected));
}

/// From here on no other thread is inside the task, and none can enter.
void BrenmarTask::CloseEventsAndTimers() {
    sessionEvents_.reset();
    mayMissLogons_ = false;
    contextSaving_.reset();
    activityCheck_.reset();
    startedSessions_.clear();
    lastListed_.clear();
}

void BrenmarTask::StopSubsystems(CollectedContext& collected) {
    const auto subsystems = subsystems_.Get();
    if (!*subsystems) {
        QOR_TRACE(Tracer(), Error) << "Stop: Subsystems pointer is null";
        return;
    }
    Boundary([&] {
        collected.applications =
            context_converters::FromApplicationUsageControlContext((*subsystems)->applicationUsage->Stop());
    });

    Boundary([&] { collected.socialNetwork = StopSocialNetworkControl(**subsystems); });
    subsystems_.Set(std::nullopt);
}

/// A failure has been traced by the storage.
qor::ResultCode BrenmarTask::SaveContext(CollectedContext collected) const {
    QOR_TRACE(Tracer(), Progress) << "Saving context to qor storage at stop";

    // A missing part keeps what the store holds: saving it empty would give the children their day again.
    TaskContext context;
    if (!collected.socialNetwork || !collected.applications || !collected.computer) {
        if (const qor::ResultCode loaded = contextStorage_->Load(context); qor::Failed(loaded)) return loaded;
        context.internetControlContext.clear();
    }
    if (collected.socialNetwork) context.socialNetworkContext = std::move(*collected.socialNetwork);
    if (collected.applications) context.applicationControlContext = std::move(*collected.applications);
    if (collected.computer) context.computerControlContext = std::move(*collected.computer);

    const qor::ResultCode saved = contextStorage_->Save(context);
    if (qor::Succeeded(saved)) QOR_TRACE(Tracer(), Progress) << "Saved context:\n" << context;
    return saved;
}

// Logon sessions

void BrenmarTask::NotifyUserSessionStarted(uint32_t sessionId) {
    QOR_TRACE(Tracer(), Progress) << "BrenmarTask::NotifyUserSessionStarted session " << sessionId;
    const qor::sync::LockGuard guard(sessionEventsLock_);
    if (mayMissLogons_ && startedSessions_.contains(sessionId)) {
        QOR_TRACE(Tracer(), Progress) << "BrenmarTask: session " << sessionId << " has been started already";
        return;
    }
    try {
        StartSession(sessionId);
    } catch (...) {
        // The events handler traces the failure; the next check does not, while it lasts. Whatever makes the user's
        // application control good, the next check or a change of settings, finds what has started meanwhile.
        catchUpFailure_.TraceCurrentExceptionToResult(nullptr);
        qor::Boundary(nullptr, [&] { unfinishedStarts_.insert(sessionId); });
        BeginApplicationControlLate();
        throw;
    }
}

/// Each step may be taken again.
void BrenmarTask::StartSession(uint32_t sessionId) {
    computerControl_->PostEvent(CEventSessionStateChanged(sessionId, SessionEvent::Started));

    const PrincipalId user = qor::Fetch(*sessionController_, &IUserSessionController::GetSessionUser, sessionId);
    UpdateApplicationUsageControlState(user, true);
    sessionTable_.Add(sessionId, user);
    unfinishedStarts_.erase(sessionId);
    startedSessions_.insert(sessionId);
}

void BrenmarTask::NotifyUserSessionStopped(uint32_t sessionId) {
    QOR_TRACE(Tracer(), Progress) << "BrenmarTask::NotifyUserSessionStopped session " << sessionId;
    const qor::sync::LockGuard guard(sessionEventsLock_);
    StopSession(sessionId);
}

/// A stop that comes twice changes nothing the second time.
void BrenmarTask::StopSession(uint32_t sessionId) {
    unfinishedStarts_.erase(sessionId);
    startedSessions_.erase(sessionId);
    computerControl_->PostEvent(CEventSessionStateChanged(sessionId, SessionEvent::Stopped));

    const auto user = sessionTable_.Find(sessionId);
    if (!user) {
        QOR_TRACE(Tracer(), Warning) << "Notification about non-registered or already deleted session end, skip.";
        return;
    }
    UpdateApplicationUsageControlState(*user, HasOtherActiveSession(*user, sessionId));
}

void BrenmarTask::NotifyUserSessionDestroyed(uint32_t sessionId) {
    QOR_TRACE(Tracer(), Progress) << "BrenmarTask::NotifyUserSessionDestroyed session " << sessionId;
    const qor::sync::LockGuard guard(sessionEventsLock_);
    EndSession(sessionId);
}

void BrenmarTask::EndSession(uint32_t sessionId) {
    unfinishedStarts_.erase(sessionId);
    // Where events may be missed, the next check stops a session that ends unstopped, as its logoff.
    if (!mayMissLogons_) startedSessions_.erase(sessionId);
    if (lifecycle_ != Lifecycle::Started) return;
    const auto user = sessionTable_.Remove(sessionId);
    if (!user) {
        QOR_TRACE(Tracer(), Warning) << "Notification about non-registered or already deleted session destroy, skip.";
        return;
    }
    webSiteControl_->OnUserSessionDestroyed(helpers::ConvertPrincipalIdToStringSid(*user));
}

// Computer control

void BrenmarTask::CreateTimeProvider() {
    timeProvider_ = std::make_shared<TimeProviderProduct>(Locator());
}

void BrenmarTask::CreateComputerControl() {
    ComputerControl::SetTimeProvider(timeProvider_);
    computerControl_ = std::make_unique<ComputerControl::CComputerControlManager>(
        qor::GetInterface<computer_control::IComputerControlRequestResolver>(Locator()), Locator(), sessionController_);
}

void BrenmarTask::StartComputerControl(const TaskSettings& settings, const TaskContext& context) {
    computerControl_->SetContext(context_converters::ToComputerControlContext(context));
    computerControl_->SetSettings(computer_control::ConvertSettings(settings));
    isComputerControlStarted_ = true;  // a start that fails half-way must be stopped too
    computerControl_->SetState(ComputerControl::ControlState::Started);
}

void BrenmarTask::StopComputerControl(CollectedContext& collected) {
    if (!std::exchange(isComputerControlStarted_, false)) return;
    computerControl_->SetState(ComputerControl::ControlState::Stopped);

    ComputerControl::UserContextMap users;
    if (!computerControl_->GetContext(users)) return;
    TaskContext context;
    context_converters::FromComputerControlContext(users, context);
    collected.computer = std::move(context.computerControlContext);
}

// Application control, which holds only for users at an active session

std::shared_ptr<application_usage_control::ApplicationUsageControl> BrenmarTask::StartApplicationUsageControl(
    const TaskSettings& settings, const TaskContext& context, bool beginsLate) const {
    auto converted = application_usage_control::ConvertSettings(settings);
    SwitchOffApplicationUsageControlForInactiveUsers(converted);
    auto control = std::make_shared<application_usage_control::ApplicationUsageControl>(Locator(), PublicationHeader());
    if (beginsLate) control->BeginLate();
    control->Start(converted, context_converters::ToApplicationUsageControlContext(context.applicationControlContext),
                   settings.ratingSystem);
    return control;
}

/// Applies the latest settings. `leavingUser` is left out even if the host still lists the session as active.
void BrenmarTask::SetApplicationUsageControlSettings(const UserId& leavingUser) {
    const qor::sync::LockGuard guard(applicationSettingsLock_);
    const auto subsystems = subsystems_.Get();
    if (!*subsystems) return;

    try {
        // A task whose start failed hears of no logon, nor may one whose session events promised none: what a user
        // runs when her control begins may have started while it was due.
        if (lifecycle_ == Lifecycle::StartFailed || mayMissLogons_) (*subsystems)->applicationUsage->BeginLate();
        const auto settings = settings_.Get();
        auto converted = application_usage_control::ConvertSettings(*settings);
        erase_if(converted.users, [&](const auto& user) { return user.userId == leavingUser; });
        SwitchOffApplicationUsageControlForInactiveUsers(converted);
        (*subsystems)->applicationUsage->SetSettings(converted, settings->ratingSystem);
    } catch (...) {
        // The caller traces the failure; the next check does not, while it lasts.
        isApplicationControlBehind_ = true;
        BeginApplicationControlLate();
        catchUpFailure_.TraceCurrentExceptionToResult(nullptr);
        throw;
    }
}

/// What starts until application control is made good starts under control, and is judged so when control begins.
void BrenmarTask::BeginApplicationControlLate() noexcept {
    qor::Boundary(nullptr, [&] {
        if (const auto subsystems = subsystems_.Get(); *subsystems) (*subsystems)->applicationUsage->BeginLate();
    });
}

void BrenmarTask::UpdateApplicationUsageControlState(const PrincipalId& user, bool active) {
    const UserId userId = helpers::ConvertPrincipalIdToStringSid(user);
    const auto settings = settings_.Get();
    const auto entry = std::ranges::find(settings->users, user, &TaskUserSettingsEntry::principalId);
    if (entry == settings->users.end() || !entry->settings.applicationControlEnabled) return;

    QOR_TRACE(Tracer(), Progress) << "application usage control state changed to " << active
                                  << " due to session state change for user " << userId;
    SetApplicationUsageControlSettings(active ? UserId() : userId);
}

void BrenmarTask::SwitchOffApplicationUsageControlForInactiveUsers(ApplicationUsageSettings& settings) const {
    const auto activeUsers = GetActiveSessionUsers();
    erase_if(settings.users, [&](const auto& user) {
        if (std::ranges::any_of(activeUsers, [&](const auto& session) { return session.second == user.userId; }))
            return false;
        QOR_TRACE(Tracer(), Progress) << "application usage control switched off due to session inactivity for user "
                                      << user.userId;
        return true;
    });
}

/// By the ids of their sessions.
std::map<uint32_t, UserId> BrenmarTask::GetActiveSessionUsers() const {
    std::map<uint32_t, UserId> users;
    for (uint32_t sessionId : helpers::GetActiveSessions(*sessionController_)) {
        PrincipalId user;
        if (qor::Succeeded(sessionController_->GetSessionUser(sessionId, &user))) {
            users.emplace(sessionId, helpers::ConvertPrincipalIdToStringSid(user));
        } else {
            QOR_TRACE(Tracer(), Warning) << "failed to get principal id for session id: " << sessionId;
        }
    }
    return users;
}

bool BrenmarTask::HasOtherActiveSession(const PrincipalId& user, uint32_t sessionId) const {
    const UserId userId = helpers::ConvertPrincipalIdToStringSid(user);
    return std::ranges::any_of(GetActiveSessionUsers(), [&](const auto& session) {
        return session.first != sessionId && session.second == userId;
    });
}

// Social networks

std::shared_ptr<social_network_control::SocialNetworkControl> BrenmarTask::StartSocialNetworkControl(
    const TaskSettings& settings, const TaskContext& context,
    const ConnectionFilterRegistration& connectionFilter) const {
    const auto users = social_network_control::ConvertSettings(settings, canWritePersonalInfoToTraces_);
    auto contexts = context_converters::ToSocialNetworkControlContext(context.socialNetworkContext, Tracer());
    auto control =
        std::make_shared<social_network_control::SocialNetworkControl>(Locator(), keywordReports_, messageReports_);
    control->Start(users, std::move(contexts), connectionFilter);
    return control;
}

void BrenmarTask::SetSocialNetworkControlSettings(const TaskSubsystems& subsystems, const TaskSettings& settings,
                                                  const ConnectionFilterRegistration& connectionFilter) const {
    const auto users = social_network_control::ConvertSettings(settings, canWritePersonalInfoToTraces_);
    subsystems.socialNetwork->SetSettings(users, connectionFilter);
}

qor::Vector<SocialNetworkUserContext> BrenmarTask::StopSocialNetworkControl(const TaskSubsystems& subsystems) const {
    return context_converters::FromSocialNetworkControlContext(subsystems.socialNetwork->Stop(), Tracer());
}

}  // namespace

qor::ResultCode GetBrenmarTaskObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<BrenmarTask>(locator, out);
}

}  // namespace wd::parental_control
