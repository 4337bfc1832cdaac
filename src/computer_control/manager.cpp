#include "computer_control/manager.h"

#include "computer_control/trace.h"

namespace ComputerControl {

using qor::datetime::DateTime;
using qor::sync::LockGuard;

CComputerControlManager::CComputerControlManager(qor::objptr_t<product::IComputerControlRequestResolver> resolver,
                                                 qor::IServiceLocator* locator,
                                                 qor::objptr_t<wd::computer_control::IUserSessionController> controller)
    : m_resolver(std::move(resolver)),
      m_locator(locator),
      m_sessionController(std::move(controller)),
      m_reportManager(locator) {}

CComputerControlManager::~CComputerControlManager() {
    qor::Boundary(Tracer(), [this] { SetState(ControlState::Stopped); });
}

bool CComputerControlManager::SetSettings(const UserSettingsMap& settings) {
    const LockGuard guard(m_lock);
    m_settings.Set(settings);
    QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "CComputerControlManager: new settings are saved\n" << settings;
    if (m_state == ControlState::Stopped) return true;

    if (!m_sessionList) {
        CSessionCheckerBuilder& builder = *this;
        m_sessionList = std::make_unique<CSessionList>(builder, m_locator.get(), m_sessionController);
        LoadContextIntoSessions();
    }
    m_sessionList->SetSettings(settings);
    return true;
}

bool CComputerControlManager::CheckActivity() {
    const LockGuard guard(m_lock);
    if (m_state != ControlState::Stopped && m_sessionList) m_sessionList->CheckSessions();
    return true;
}

bool CComputerControlManager::SetState(ControlState state) {
    const LockGuard guard(m_lock);
    const ControlState previous = std::exchange(m_state, state);
    if (state == ControlState::Stopped) {
        if (m_sessionList) m_sessionList->DeactivateAll();
        return true;
    }
    if (m_sessionList && previous == ControlState::Stopped) m_sessionList->Resynchronize();
    return SetSettings(*m_settings.Get());
}

bool CComputerControlManager::SetContext(const UserContextMap& context) {
    const LockGuard guard(m_lock);
    Kept kept{context, {}};
    kept.times.Keep(ReadClock());
    m_context.Set(std::move(kept));
    if (m_sessionList) LoadContextIntoSessions();
    return true;
}

void CComputerControlManager::LoadContextIntoSessions() {
    const UserContextMap context = KeptContext();
    m_sessionList->SetContext(context);
    QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "CComputerControlManager: context is loaded\n" << context;
}

UserContextMap CComputerControlManager::KeptContext() const {
    const auto kept = m_context.Get();
    const std::chrono::seconds by = kept->times.MoveUnder(ReadClock());
    UserContextMap users = kept->users;
    if (by == by.zero()) return users;
    const auto moved = [&](uint32_t& time) {
        if (time != 0) time = static_cast<uint32_t>(time + by.count());
    };
    for (auto& [user, context] : users) {
        moved(context.DayRecorded);
        moved(context.OutageStartTime);
    }
    return users;
}

bool CComputerControlManager::GetContext(UserContextMap& context) {
    TraceMessage(Info, "CComputerControlManager: try to get context");
    const LockGuard guard(m_lock);
    UserContextMap current = m_sessionList ? m_sessionList->GetContext() : UserContextMap();
    const UserContextMap stored = KeptContext();
    current.insert(stored.begin(), stored.end());  // only the users without a session
    context = std::move(current);
    return true;
}

bool CComputerControlManager::PostEvent(const CBaseEvent& event) {
    CEventDispatcher::Instance().Notify(event);
    return true;
}

SessionCheckers CComputerControlManager::CreateCheckers(CUserSession& session) {
    SessionCheckers checkers;
    for (const CheckerType type : CheckerTypes) {
        if (session.HasChecker(type)) continue;
        // The other restrictions still hold when one checker cannot be made, and the list asks again.
        qor::Boundary(nullptr, [&] {
            std::unique_ptr<CSessionChecker> checker = CreateChecker(session, type);
            checker->AddObserver(*this);
            checkers.push_back(std::move(checker));
        });
    }
    return checkers;
}

std::unique_ptr<CSessionChecker> CComputerControlManager::CreateChecker(CUserSession& session, CheckerType type) const {
    switch (type) {
        case CheckerType::DayLimit: return std::make_unique<CDayLimitChecker>(session);
        case CheckerType::Schedule: return std::make_unique<CScheduleChecker>(session);
        default: return std::make_unique<COutageLimitChecker>(session, m_sessionController);
    }
}

void CComputerControlManager::SetCheckersSettings(CUserSession& session, bool apply) {
    TraceMessage(Info, "CComputerControlManager: SetCheckersSettings");
    CUserControlSettings settings;
    m_settings.Update([&](UserSettingsMap& users) { settings = users[session.GetUserName()]; });
    session.SetSettings(settings, apply);
}

void CComputerControlManager::SetUserContext(CUserSession& session) {
    TraceMessage(Info, "CComputerControlManager: try to set user context %s", session.GetUserName());
    const UserContextMap users = KeptContext();
    const auto found = users.find(session.GetUserName());
    if (found == users.end()) return TraceMessage(Info, "CComputerControlManager: unable to find user context");
    session.SetContext(found->second);
}

bool CComputerControlManager::OnEvent(const CBaseEvent& event) {
    if (!event.sender) TraceMessage(Error, "CComputerControlManager: wrong sender value");
    const auto* const checker = dynamic_cast<const CSessionChecker*>(event.sender);
    if (!checker) return false;

    CUserSession& session = checker->Session();
    const auto [state, seconds] = checker->Current();
    const UnixTime terminateTime = Now() + seconds;
    TraceMessage(Info, "CComputerControlManager: session state changed: state %d, checker type: %d, session name: %s",
                 state, checker->Type(), session.GetUserName());

    if (state == CheckerState::Block) {
        OnBlock(*checker, terminateTime);
        return true;
    }
    if (checker->PreviousState() == CheckerState::Block && !WithdrawBlock(session, checker->Type())) return true;
    if (state == CheckerState::Warning) {
        Reports().AddGuiMessage(session.GetUserName(), Severity::Warning, checker->Type(), terminateTime);
    }
    return true;
}

void CComputerControlManager::OnBlock(const CSessionChecker& checker, UnixTime terminateTime) const {
    CUserSession& session = checker.Session();
    if (!session.IsMonitoringMode()) {
        const uint32_t delay = checker.Current().seconds;
        if (!session.TryDisconnect(checker.Type(), delay)) {
            return TraceMessage(Info, "CComputerControlManager: error while start disconnection");
        }
        TraceMessage(Info, "CComputerControlManager: try to disconnect session with delay %d", delay);
        if (session.AsksToBlock()) ResolveBlockRequest(session, checker.Type(), terminateTime);
    }
    if (!session.AsksToBlock()) {
        Reports().AddGuiMessage(session.GetUserName(), Severity::FinalWarning, checker.Type(), terminateTime);
    }
}

/// False when the pending lock is another checker's. A session that has just started, as a new day does, is not
/// reported to start again.
bool CComputerControlManager::WithdrawBlock(CUserSession& session, CheckerType type) const {
    session.SetMonitoringMode(false);
    if (session.IsNotDown() && !session.HasJustStarted()) ReportSessionRestart(session, CheckerType::None);

    TraceMessage(Info, "CComputerControlManager: try to cancel disconnection of session");
    if (!session.CancelDisconnection(type)) {
        TraceMessage(Info, "CComputerControlManager: error while disconnecting of session is canceled");
        return false;
    }
    TraceMessage(Info, "CComputerControlManager: disconnection of session is canceled");
    return true;
}

BlockResolution CComputerControlManager::AskResolver(const CUserSession& session, CheckerType type,
                                                     UnixTime terminateTime) const {
    qor::Check(m_resolver);
    BlockRequest request{ToPrincipalId(session.GetUserName()), DateTime::FromUnixSeconds(Now()), ToControllerType(type),
                         DateTime::FromUnixSeconds(terminateTime)};
    const qor::ResultCode answer = m_resolver->Resolve(&request);
    if (qor::Succeeded(answer)) return request.resolution;
    TraceMessage(Info, "IComputerControlRequestResolver returns an error. error = %08x", answer);
    return BlockResolution::BlockNow;
}

void CComputerControlManager::ResolveBlockRequest(CUserSession& session, CheckerType type,
                                                  UnixTime terminateTime) const {
    switch (AskResolver(session, type, terminateTime)) {
        case BlockResolution::AsConfigured:
            TraceMessage(Info, "CComputerControlManager: session will be blocked in accordance with current settings");
            break;
        case BlockResolution::BlockNow:
            TraceMessage(Info, "CComputerControlManager: blocking session immediately");
            session.CancelDisconnection(type);
            session.TryDisconnect(CheckerType::None, 0);
            break;
        case BlockResolution::DoNotBlock:
            TraceMessage(Info, "CComputerControlManager: user session locking disabled by request resolver");
            session.CancelDisconnection(type);
            session.SetMonitoringMode(true);
            ReportSessionRestart(session, type);
            break;
    }
}

void CComputerControlManager::ReportSessionRestart(const CUserSession& session, CheckerType type) const {
    for (const SessionAction action : {SessionAction::Stopped, SessionAction::Started}) {
        Reports().SendUserSessionEvent(ReportAction::Normal, ToControllerType(type), action, session.GetUserName(),
                                       session.GetSessionUuid());
    }
}

}  // namespace ComputerControl
