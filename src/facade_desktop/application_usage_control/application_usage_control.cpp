#include "facade_desktop/application_usage_control/application_usage_control.h"

#include <list>
#include <vector>

#include "facade_desktop/application_usage_control/filtered_process_enumerator.h"
#include "facade_desktop/application_usage_control/process_inspector.h"
#include "facade_desktop/application_usage_control/process_monitor_events_proxy.h"
#include "facade_desktop/application_usage_control/user_services.h"
#include "internal/helpers/process_info/process_wrappers.h"
#include "internal/helpers/text/identifiers.h"
#include "internal/helpers/user_info/extract_user_id.h"
#include "qor/rtl/scope_exit.h"

namespace wd::application_usage_control {
namespace {

using namespace app_ctrl;
using helpers::GetProcessId;
using service::ApplicationInfo;
using enum qor::TraceLevel;

constexpr const char* ScanName =
    "wd::application_usage_control::ApplicationUsageControl::NotifyAllServicesAboutExistProcesses";

auto PrintAddress(const IProcess& process) {
    return [address = reinterpret_cast<uintptr_t>(&process)](qor::TraceStream& stream) {
        stream << "0x" << qor::Formatted(address, {.base = 16});
    };
}

auto PrintIdentity(uint32_t processId, const std::optional<ApplicationInfo>& info) {
    return [processId, &info](qor::TraceStream& stream) {
        stream << " with pid: " << processId;
        if (info)
            stream << ", appId: " << info->applicationId
                   << ", appHash: " << helpers::WriteHash16(info->applicationHash);
    };
}

/// Turns the host's process events into calls on the service of the process's owner.
class ApplicationUsageControl
    : public qor::ObjectBase<IApplicationUsageControlManager, IApplicationUsageControl, IProcessMonitorEventsReciever> {
public:
    ApplicationUsageControl(qor::IServiceLocator* locator, const ApplicationUsageSettings& settings,
                            const ApplicationUsageControlDependencies& dependencies,
                            const service::UserContexts& context, bool useAppUsageEvents);
    ~ApplicationUsageControl() { ApplicationUsageControl::Stop(); }

    void Initialize();

    /// A start that waits for the next check is judged first, by the services that were due to judge it.
    qor::ResultCode SetSettings(const ApplicationUsageSettings& settings) override {
        return Boundary([&] {
            RetryStarts();
            services_.SetSettings(settings);
            NotifyAllServicesAboutExistProcesses();
        });
    }

    qor::ResultCode GetContext(service::UserContexts* context) override {
        return Boundary([&] {
            qor::Check(context);
            *context = services_.GetContext();
        });
    }

    qor::ResultCode CheckActivity() override {
        return Boundary([&] {
            RetryStarts();
            LookAgain();
            services_.CheckActivity();
        });
    }

    /// A start that waits for the next check is judged before the events end, for no check follows.
    qor::ResultCode Stop() override {
        return Boundary([&] {
            if (!started_.exchange(false)) return;
            RetryStarts();
            UnsubscribeFromProcessMonitorEvents();
        });
    }

    qor::ResultCode OnStartApplication(const ProcessPtr& process) override;
    qor::ResultCode OnStopApplication(const ProcessPtr& process) override;
    qor::ResultCode OnActivateApplication(const ProcessPtr& process) override;
    qor::ResultCode OnDeactivateApplication(const ProcessPtr& process) override;

private:
    void SubscribeToProcessMonitorEvents();
    void UnsubscribeFromProcessMonitorEvents();
    void BeginLateForGood(qor::ResultCode why);
    void DropUsageEvents(qor::ResultCode why);

    void HandleStart(IProcess& process, bool isRetry = false);
    void PostponeStart(const ProcessPtr& process) noexcept;
    bool IsStartPostponed(IProcess& process) noexcept;
    void RetryStarts();

    std::optional<ApplicationInfo> Identify(IProcess& process, const char* event, bool quietly = false) const;
    qor::ResultCode NotifyServiceAboutStop(const StoppedProcessInfo& stopped) const noexcept;

    /// The users whose control had begun late, with no whole look at what runs since, when a look began: what it finds
    /// of theirs may have started while control was due, and is judged as started. Null for none.
    using LateUsers = std::shared_ptr<const std::vector<UserId>>;
    static bool IsAmong(const LateUsers& users, const UserId& userId) {
        return users && std::ranges::count(*users, userId) != 0;
    }

    /// A process that a look at what runs could not judge. Each later look judges it as the first that met it late
    /// would have, and else as its own.
    struct Unjudged {
        ProcessPtr process;
        std::optional<uint32_t> processId;  // none while it cannot be read
        LateUsers lateUsers;
    };
    /// By the object, or by the id while the process that had it runs: a host may hand out a process in a new object.
    static bool IsSameProcess(const Unjudged& remembered, const IProcess& process, std::optional<uint32_t> processId);

    /// Nodes, so that what a look could not judge passes from one list to another with no request for memory.
    using UnjudgedList = std::list<Unjudged>;

    /// One look at every process that runs.
    struct Look {
        LateUsers lateUsers;
        std::vector<Unjudged> metLate;  // what earlier looks could not judge, and met late
        UnjudgedList unjudged;

        const Unjudged* FindMetLate(IProcess& process, std::optional<uint32_t> processId) const;
    };

    void NotifyAllServicesAboutExistProcesses();
    void ScanAll(Look& look);
    void Scan(IEnumProcesses& processes, Look& look);
    bool Detect(IProcess& process, const Look& look, bool isRetry = false);
    static void Remember(UnjudgedList& unjudged, Unjudged process);
    static void Remember(UnjudgedList& unjudged, UnjudgedList& from, UnjudgedList::iterator process) noexcept;
    void LookAgain();
    void BeginScan();
    void EndScan() noexcept;
    bool DeferDuringScan(const StoppedProcessInfo& stopped);
    bool IsStopDeferred(uint32_t processId) const;

    // Set from the start when the factory says so, and cleared for good when the host cannot give them.
    std::atomic<bool> useAppUsageEvents_;
    // Set when the host's process events source promised no starts.
    std::atomic<bool> mayMissStarts_ = false;
    const ProcessInspector inspector_;

    // Used only by whoever starts, and by the one who stops.
    qor::objptr_t<IProcessMonitorEventsSource> eventsSource_;
    qor::objptr_t<IProcessUsageMonitor> usageMonitor_;
    qor::objptr_t<ProcessMonitorEventsProxy> proxy_;
    std::atomic<bool> started_ = false;

    const qor::objptr_t<IProcessMonitor> processMonitor_;
    qor::objptr_t<IActivationProcessSource> activationProcessSource_;
    UserServices services_;

    // A stop must not overtake the scan's report of the same process, whose session would then never end.
    mutable qor::sync::CriticalSection scanLock_;
    uint32_t runningScans_ = 0;
    std::vector<StoppedProcessInfo> stoppedDuringScan_;

    // Processes whose start could not be handed on: each check tries again while they run, and traces a failure
    // when it begins or changes.
    qor::sync::CriticalSection postponedLock_;
    std::vector<ProcessPtr> postponedStarts_;
    qor::LastingFailure postponedFailure_;

    // Processes that the last look at what runs could not judge, as when their owner could not be read: each check
    // looks at them again until it judges them or they end. One whose owner can never be read, as the system's own,
    // costs a read of its owner at each check; the failures of that read are not traced again. The looks that have
    // completed are counted, so that a check knows whether one has replaced what it took.
    qor::sync::CriticalSection unjudgedLock_;
    UnjudgedList unjudged_;
    uint64_t completedLooks_ = 0;
    qor::LastingFailure unjudgedFailure_;
};

// Start and stop

ApplicationUsageControl::ApplicationUsageControl(qor::IServiceLocator* locator,
                                                 const ApplicationUsageSettings& settings,
                                                 const ApplicationUsageControlDependencies& dependencies,
                                                 const service::UserContexts& context, bool useAppUsageEvents)
    : ObjectBase(locator),
      useAppUsageEvents_(useAppUsageEvents),
      inspector_(Tracer(), dependencies),
      eventsSource_(qor::GetInterface<IProcessMonitorEventsSource>(locator)),
      processMonitor_(qor::GetInterface<IProcessMonitor>(locator)),
      services_(locator, dependencies, processMonitor_, context) {
    qor::Check(dependencies.dateTimeProvider && dependencies.timeService);
    qor::Check(dependencies.processCategorizer && dependencies.executableHasher);
    qor::Check(dependencies.eventsSink && dependencies.contentCategorizer && dependencies.blockRequestResolver);
    qor::Check(dependencies.eventsSenderStateChecker && dependencies.additionalTimeUsedGetter);

    QOR_TRACE(Tracer(), Progress) << "useAppUsageEvents: " << useAppUsageEvents;
    if (useAppUsageEvents) {
        activationProcessSource_ = qor::TryGetInterface<IActivationProcessSource>(locator);
        usageMonitor_ = qor::TryGetInterface<IProcessUsageMonitor>(locator);
        if (!activationProcessSource_ || !usageMonitor_) DropUsageEvents(qor::result::NotFound);
    }
    services_.SetSettings(settings);
}

void ApplicationUsageControl::Initialize() {
    qor::ScopeExit undo([&] {
        if (proxy_) Boundary([&] { UnsubscribeFromProcessMonitorEvents(); });
    });
    SubscribeToProcessMonitorEvents();
    NotifyAllServicesAboutExistProcesses();
    started_ = true;
    undo.Dismiss();
}

void ApplicationUsageControl::SubscribeToProcessMonitorEvents() {
    QOR_TRACE(Tracer(), Progress)
        << "wd::application_usage_control::ApplicationUsageControl::SubscribeToProcessMonitorEvents";
    proxy_ = qor::CreateInstance<ProcessMonitorEventsProxy>(Locator(), this);
    const qor::ResultCode subscribed = qor::CheckResult(eventsSource_->Subscribe(proxy_.get()));
    if (subscribed != qor::result::Ok) BeginLateForGood(subscribed);
    if (!usageMonitor_) return;
    // Without `Ok`, activations may never come, and an application that waits for one would be used uncounted.
    const qor::ResultCode answer = usageMonitor_->Subscribe(proxy_.get());
    if (answer == qor::result::Ok) return;
    if (qor::Succeeded(answer)) usageMonitor_->Unsubscribe(proxy_.get());
    DropUsageEvents(answer);
}

/// The subscription stands, but a start may go unheard, and a game that started meanwhile would pass for one found
/// running: every scan judges what it finds as started, as a control that begins late does.
void ApplicationUsageControl::BeginLateForGood(qor::ResultCode why) {
    QOR_TRACE(Tracer(), Warning) << "The process events source answered " << why
                                 << " to a subscription: starts may go unheard, what runs is judged as started";
    mayMissStarts_ = true;
}

/// Usage events only spare the time that an application spends behind others; without them all of it counts, and
/// a process that starts meanwhile is still found by the scan that follows.
void ApplicationUsageControl::DropUsageEvents(qor::ResultCode why) {
    QOR_TRACE(Tracer(), Warning) << "Process usage events are unavailable (" << why
                                 << "), every application is in use from its start";
    useAppUsageEvents_ = false;
    usageMonitor_.reset();
}

/// Takes every step whatever the host answers: a proxy that it will not give up must lead nowhere.
void ApplicationUsageControl::UnsubscribeFromProcessMonitorEvents() {
    QOR_TRACE(Tracer(), Progress)
        << "wd::application_usage_control::ApplicationUsageControl::UnsubscribeFromProcessMonitorEvents";
    const qor::ResultCode processes = eventsSource_->Unsubscribe(proxy_.get());
    proxy_->Reset();
    const qor::ResultCode usage = usageMonitor_ ? usageMonitor_->Unsubscribe(proxy_.get()) : qor::result::Ok;
    eventsSource_.reset();
    usageMonitor_.reset();
    qor::CheckResult(processes);
    qor::CheckResult(usage);
}

// Process events

/// A start that fails is traced, and handled again at the next check: one failure must not leave an application
/// unwatched while it runs.
qor::ResultCode ApplicationUsageControl::OnStartApplication(const ProcessPtr& process) {
    try {
        HandleStart(*process);
        return qor::result::Ok;
    } catch (...) {
        PostponeStart(process);
        return postponedFailure_.TraceCurrentExceptionToResult(Tracer());
    }
}

/// A retry leaves the tracing of its failures to its caller.
void ApplicationUsageControl::HandleStart(IProcess& process, bool isRetry) {
    const UserId userId = helpers::ExtractUserIdFromProcess(process);
    QOR_TRACE(Tracer(), Progress) << "Application with pid: " << GetProcessId(process) << " for user " << userId
                                  << " is started: " << PrintAddress(process);
    const auto service = services_.FindServiceForUser(userId);
    if (!service) return;
    const auto info = Identify(process, " OnStartApplication", isRetry);
    qor::Check(info.has_value(), u"the process cannot be identified");

    // A process that will have no activations is in use from its start.
    if (useAppUsageEvents_ && inspector_.IsProcessSupportedByUsageMonitor(process)) {
        QOR_TRACE(Tracer(), Progress) << "Notifying service as OnStartApplication";
        qor::CheckResult(service->OnStartApplication(*info));
    } else {
        QOR_TRACE(Tracer(), Progress) << "Notifying service as OnActivateApplication";
        qor::CheckResult(service->OnActivateApplication(*info));
    }
}

void ApplicationUsageControl::PostponeStart(const ProcessPtr& process) noexcept {
    Boundary([&] {
        const qor::sync::LockGuard guard(postponedLock_);
        if (std::ranges::count(postponedStarts_, process) != 0) return;
        postponedStarts_.push_back(process);
        QOR_TRACE(Tracer(), Warning) << "Application " << PrintAddress(*process) << " is handled at the next check";
    });
}

/// A process whose id cannot be read is not taken for one whose start waits.
bool ApplicationUsageControl::IsStartPostponed(IProcess& process) noexcept {
    bool isPostponed = false;
    Boundary([&] {
        const qor::sync::LockGuard guard(postponedLock_);
        if (postponedStarts_.empty()) return;
        const uint32_t processId = GetProcessId(process);
        isPostponed = std::ranges::any_of(
            postponedStarts_, [&](const ProcessPtr& postponed) { return GetProcessId(*postponed) == processId; });
    });
    return isPostponed;
}

/// As a scan does, it holds back the stops that come meanwhile, which could otherwise overtake the start.
void ApplicationUsageControl::RetryStarts() {
    std::vector<ProcessPtr> postponed;
    {
        const qor::sync::LockGuard guard(postponedLock_);
        if (postponedStarts_.empty()) return;
        postponed.swap(postponedStarts_);
    }
    BeginScan();
    const qor::ScopeExit end([&] { EndScan(); });
    std::erase_if(postponed, [&](const ProcessPtr& process) {
        try {
            if (HasEnded(*process) || IsStopDeferred(GetProcessId(*process))) return true;
            HandleStart(*process, /*isRetry=*/true);
            QOR_TRACE(Tracer(), Progress) << "Application " << PrintAddress(*process) << " is handled";
            return true;
        } catch (...) {
            postponedFailure_.TraceCurrentExceptionToResult(Tracer());
            return false;
        }
    });
    if (postponed.empty()) postponedFailure_.End();

    const qor::sync::LockGuard guard(postponedLock_);
    postponedStarts_.insert(postponedStarts_.end(), postponed.begin(), postponed.end());
}

qor::ResultCode ApplicationUsageControl::OnStopApplication(const ProcessPtr& process) {
    return Boundary([&] {
        const StoppedProcessInfo stopped = inspector_.BuildStoppedProcessInfo(*process);
        if (DeferDuringScan(stopped)) return qor::result::Ok;
        QOR_TRACE(Tracer(), Progress) << "OnStopApplication"
                                      << PrintIdentity(stopped.processId, inspector_.BuildApplicationInfo(*process));
        return NotifyServiceAboutStop(stopped);
    });
}

qor::ResultCode ApplicationUsageControl::OnActivateApplication(const ProcessPtr& process) {
    return Boundary([&] {
        const auto ignore = [&](const char* why) {
            QOR_TRACE(Tracer(), Progress) << "Activation for application with pid: " << GetProcessId(*process) << why;
        };
        if (HasEnded(*process)) return ignore(" ignored, process is already dead");
        if (!inspector_.IsProcessSupportedByUsageMonitor(*process)) {
            return ignore(" ignored, process not supported by process usage monitor");
        }

        const UserId userId = helpers::ExtractUserIdFromProcess(*process);
        QOR_TRACE(Tracer(), Progress) << " Application with pid: " << GetProcessId(*process) << " for user " << userId
                                      << " is activated: " << PrintAddress(*process);
        const auto service = services_.FindServiceForUser(userId);
        const auto info = service ? Identify(*process, " OnActivateApplication") : std::nullopt;
        if (info) qor::CheckResult(service->OnActivateApplication(*info));
    });
}

qor::ResultCode ApplicationUsageControl::OnDeactivateApplication(const ProcessPtr& process) {
    return Boundary([&] {
        if (!inspector_.IsProcessSupportedByUsageMonitor(*process)) {
            QOR_TRACE(Tracer(), Progress) << "Deactivation for application with pid: " << GetProcessId(*process)
                                          << " ignored, process not supported by process usage monitor";
            return qor::result::Ok;
        }
        QOR_TRACE(Tracer(), Progress) << " OnDeactivateApplication"
                                      << PrintIdentity(GetProcessId(*process),
                                                       inspector_.BuildApplicationInfo(*process));
        return NotifyServiceAboutStop(inspector_.BuildStoppedProcessInfo(*process));
    });
}

std::optional<ApplicationInfo> ApplicationUsageControl::Identify(IProcess& process, const char* event,
                                                                 bool quietly) const {
    auto info = inspector_.BuildApplicationInfo(process, quietly);
    if (info) {
        QOR_TRACE(Tracer(), Progress) << event << PrintIdentity(info->processId, info);
    } else if (!quietly) {
        QOR_TRACE(Tracer(), Warning) << "Process " << PrintAddress(process) << " is skipped.";
    }
    return info;
}

qor::ResultCode ApplicationUsageControl::NotifyServiceAboutStop(const StoppedProcessInfo& stopped) const noexcept {
    return Boundary([&] {
        const auto service = services_.FindServiceForUser(stopped.userId);
        return service
                   ? service->SaveApplicationUsedTime(stopped.applicationHash, stopped.applicationId, stopped.processId)
                   : qor::result::Ok;
    });
}

// Processes that run already

/// What a look that completes could not judge replaces what the last one left: it has looked at every process again.
void ApplicationUsageControl::NotifyAllServicesAboutExistProcesses() {
    BeginScan();
    const qor::ScopeExit end([&] { EndScan(); });
    Look look{.lateUsers = services_.LateUsers()};
    {
        const qor::sync::LockGuard guard(unjudgedLock_);
        for (const Unjudged& remembered : unjudged_) {
            if (remembered.lateUsers) look.metLate.push_back(remembered);
        }
    }
    try {
        ScanAll(look);
    } catch (...) {
        const qor::sync::LockGuard guard(unjudgedLock_);
        while (!look.unjudged.empty()) Remember(unjudged_, look.unjudged, look.unjudged.begin());
        throw;
    }
    // What it met of the late users' it has judged as started, or remembers as met late.
    if (look.lateUsers) services_.EndLateness(*look.lateUsers);
    const qor::sync::LockGuard guard(unjudgedLock_);
    unjudged_ = std::move(look.unjudged);
    ++completedLooks_;
}

void ApplicationUsageControl::ScanAll(Look& look) {
    QOR_TRACE(Tracer(), Progress) << ScanName << " Creating process enumerator";
    const auto all = qor::Fetch(*processMonitor_, &IProcessMonitor::EnumerateProcesses);
    QOR_TRACE(Tracer(), Progress) << ScanName << " Enumerator created";
    if (!useAppUsageEvents_) return Scan(*all, look);

    QOR_TRACE(Tracer(), Progress) << ScanName << " Creating enumerator for processes, supporting activation";
    qor::objptr_t<IEnumProcesses> activated;
    const qor::ResultCode answer = activationProcessSource_->CreateEnumerator(activated.put());
    if (qor::Failed(answer) || !activated) {
        // Each process is then reported as in use, which counts more time, never less.
        QOR_TRACE(Tracer(), Warning) << ScanName << " processes in front are unknown (" << answer << "), reporting all";
        return Scan(*all, look);
    }
    QOR_TRACE(Tracer(), Progress) << ScanName << " Enumerator created";
    Scan(*activated, look);

    // A process whose kind cannot be told is kept: to report it twice does no harm.
    auto isOther = [this](IProcess& process) noexcept {
        bool isSupported = false;
        Boundary([&] { isSupported = inspector_.IsProcessSupportedByUsageMonitor(process); });
        return !isSupported;
    };
    Scan(*qor::CreateSimpleObject<FilteredProcessEnumerator<decltype(isOther)>>(all, isOther), look);
}

void ApplicationUsageControl::Scan(IEnumProcesses& processes, Look& look) {
    for (ProcessPtr process; processes.Next(process.put()) == qor::result::Ok;) {
        if (Detect(*process, look)) continue;
        std::optional<uint32_t> processId;
        qor::Boundary(nullptr, [&] { processId = GetProcessId(*process); });
        const Unjudged* metLate = look.FindMetLate(*process, processId);
        Remember(look.unjudged, {process, processId, metLate ? metLate->lateUsers : look.lateUsers});
    }
}

/// Whether the process needs no further look: it has been judged, has ended or is of nobody whom control covers.
/// A retry is quiet where the process still cannot be judged, and judges it as the look that first met it would have.
bool ApplicationUsageControl::Detect(IProcess& process, const Look& look, bool isRetry) {
    if (HasEnded(process)) {
        QOR_TRACE(Tracer(), Progress) << "Dead process detected, pid: " << GetProcessId(process) << " ignored";
        return true;
    }
    // A start that could not be handed on is handed on at the next check, as the start that it is: found by a scan, it
    // would pass for one that ran before control began.
    if (IsStartPostponed(process)) return true;

    // A process whose owner cannot be read, as the system's own may be, is traced and does not end the scan. A retry
    // asks without raising, for the system's processes are asked at every check.
    UserId userId;
    const qor::ResultCode owner =
        isRetry ? helpers::TryExtractUserIdFromProcess(process, userId)
                : qor::Boundary(Tracer(), [&] { userId = helpers::ExtractUserIdFromProcess(process); });
    if (qor::Failed(owner)) return false;
    const UserServices::Service service = services_.FindServiceForUser(userId);
    if (!service) return true;

    const auto info = inspector_.BuildApplicationInfo(process, isRetry);
    if (!info) {
        if (!isRetry) {
            QOR_TRACE(Tracer(), Warning) << ScanName << " process " << PrintAddress(process)
                                         << ", pid = " << GetProcessId(process) << " is skipped.";
        }
        return false;
    }
    QOR_TRACE(Tracer(), Progress) << " OnDetectApplication" << PrintIdentity(info->processId, info);

    // Its stop stays queued, for the process may have a session from before this scan.
    if (IsStopDeferred(info->processId)) return true;
    const Unjudged* metLate = look.metLate.empty() ? nullptr : look.FindMetLate(process, info->processId);
    const bool isLate = IsAmong(metLate ? metLate->lateUsers : look.lateUsers, userId);
    qor::CheckResult(mayMissStarts_ || isLate ? service->OnActivateApplication(*info)
                                              : service->OnDetectApplication(*info));
    return true;
}

bool ApplicationUsageControl::IsSameProcess(const Unjudged& remembered, const IProcess& process,
                                            std::optional<uint32_t> processId) {
    if (remembered.process.get() == &process) return true;
    return processId && remembered.processId == processId && !HasEnded(*remembered.process);
}

auto ApplicationUsageControl::Look::FindMetLate(IProcess& process, std::optional<uint32_t> processId) const
    -> const Unjudged* {
    const auto met = std::ranges::find_if(
        metLate, [&](const Unjudged& remembered) { return IsSameProcess(remembered, process, processId); });
    return met != metLate.end() ? &*met : nullptr;
}

/// A process is remembered once, as the newer look met it, and late where an earlier look met it late.
void ApplicationUsageControl::Remember(UnjudgedList& unjudged, Unjudged process) {
    UnjudgedList one;
    one.push_back(std::move(process));
    Remember(unjudged, one, one.begin());
}

void ApplicationUsageControl::Remember(UnjudgedList& unjudged, UnjudgedList& from,
                                       UnjudgedList::iterator process) noexcept {
    const auto same = std::ranges::find_if(unjudged, [&](const Unjudged& remembered) {
        return IsSameProcess(remembered, *process->process, process->processId);
    });
    if (same != unjudged.end()) {
        if (same->lateUsers) process->lateUsers = same->lateUsers;
        *same = std::move(*process);
        from.erase(process);
    } else {
        unjudged.splice(unjudged.end(), from, process);
    }
}

/// As a scan does, it holds back the stops that come meanwhile, which could otherwise overtake the report. A scan
/// that completes meanwhile has looked at every process again, and has the last word.
void ApplicationUsageControl::LookAgain() {
    UnjudgedList unjudged;
    uint64_t completedLooks = 0;
    {
        const qor::sync::LockGuard guard(unjudgedLock_);
        if (unjudged_.empty()) return;
        unjudged.swap(unjudged_);
        completedLooks = completedLooks_;
    }
    BeginScan();
    const qor::ScopeExit end([&] { EndScan(); });
    bool hasFailed = false;
    std::erase_if(unjudged, [&](const Unjudged& process) {
        try {
            if (!Detect(*process.process, Look{.lateUsers = process.lateUsers}, /*isRetry=*/true)) return false;
            QOR_TRACE(Tracer(), Progress)
                << "Process " << PrintAddress(*process.process) << ", which could not be judged, needs no further look";
            return true;
        } catch (...) {
            hasFailed = true;
            unjudgedFailure_.TraceCurrentExceptionToResult(Tracer());
            return false;
        }
    });
    if (!hasFailed) unjudgedFailure_.End();

    const qor::sync::LockGuard guard(unjudgedLock_);
    if (completedLooks_ != completedLooks) return;
    // Where a look that failed meanwhile met it too, that look's entry stays, late where this one was.
    while (!unjudged.empty()) {
        const Unjudged& process = unjudged.front();
        const auto seen = std::ranges::find_if(unjudged_, [&](const Unjudged& remembered) {
            return IsSameProcess(remembered, *process.process, process.processId);
        });
        if (seen == unjudged_.end()) {
            unjudged_.splice(unjudged_.end(), unjudged, unjudged.begin());
            continue;
        }
        if (process.lateUsers) seen->lateUsers = process.lateUsers;
        unjudged.pop_front();
    }
}

void ApplicationUsageControl::BeginScan() {
    const qor::sync::LockGuard guard(scanLock_);
    ++runningScans_;
}

void ApplicationUsageControl::EndScan() noexcept {
    qor::sync::LockGuard guard(scanLock_);
    if (--runningScans_ != 0) return;
    const auto deferred = std::exchange(stoppedDuringScan_, {});
    guard.Unlock();
    for (const StoppedProcessInfo& stopped : deferred) NotifyServiceAboutStop(stopped);
}

bool ApplicationUsageControl::DeferDuringScan(const StoppedProcessInfo& stopped) {
    const qor::sync::LockGuard guard(scanLock_);
    if (runningScans_ == 0) return false;
    if (!IsStopDeferred(stopped.processId)) stoppedDuringScan_.push_back(stopped);
    return true;
}

bool ApplicationUsageControl::IsStopDeferred(uint32_t processId) const {
    const qor::sync::LockGuard guard(scanLock_);
    return std::ranges::count(stoppedDuringScan_, processId, &StoppedProcessInfo::processId) != 0;
}

class ApplicationUsageControlFactory
    : public qor::ObjectBase<IApplicationUsageControlFactory, IApplicationUsageControlFactoryConstruct> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode Construct(const bool* useAppUsageEvents) override {
        return Boundary([&] {
            qor::Check(useAppUsageEvents);
            useAppUsageEvents_ = *useAppUsageEvents;
        });
    }

    qor::ResultCode CreateApplicationUsageControl(const ApplicationUsageSettings& settings,
                                                  const ApplicationUsageControlDependencies& dependencies,
                                                  const service::UserContexts& context,
                                                  IApplicationUsageControl** out) override {
        return Boundary([&] {
            qor::Check(out);
            auto facade = qor::CreateSimpleObject<ApplicationUsageControl>(Locator(), settings, dependencies, context,
                                                                           useAppUsageEvents_.load());
            facade->Initialize();
            *out = facade.detach();
        });
    }

private:
    std::atomic<bool> useAppUsageEvents_ = false;
};

}  // namespace

qor::ResultCode GetApplicationUsageControlObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<ApplicationUsageControlFactory>(locator, out);
}

}  // namespace wd::application_usage_control
