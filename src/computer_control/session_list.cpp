#include "computer_control/session_list.h"

#include "computer_control/trace.h"
#include "qor/rtl/scope_exit.h"

namespace ComputerControl {

using qor::sync::LockGuard;
using wd::computer_control::SessionIds;

CSessionList::CSessionList(CSessionCheckerBuilder& builder, qor::IServiceLocator* locator,
                           qor::objptr_t<wd::computer_control::IUserSessionController> controller)
    : m_builder(builder), m_locator(locator), m_sessionController(std::move(controller)) {
    EnumerateActiveSessions();
    CEventDispatcher::Instance().AddObserver(*this);
}

CSessionList::~CSessionList() {
    CEventDispatcher::Instance().RemoveObserver(*this);
}

void CSessionList::SetSettings(const UserSettingsMap& settings) {
    const LockGuard guard(m_lock);
    TraceMessage(Info, "CSessionList: SetSettings");
    for (const auto& [user, session] : m_sessions) {
        const auto entry = settings.find(user);
        const qor::ResultCode answer = qor::Boundary(nullptr, [&] {
            session->SetSettings(entry != settings.end() ? entry->second : CUserControlSettings{}, /*apply=*/true);
        });
        if (qor::Succeeded(answer)) {
            m_unsettled.erase(user);
        } else if (m_unsettled.insert(user).second) {
            TraceMessage(Error, "CSessionList: the settings of %s are not applied: %d, the next check tries again",
                         user, answer);
        }
    }
}

void CSessionList::SetContext(const UserContextMap& context) {
    const LockGuard guard(m_lock);
    for (const auto& [user, session] : m_sessions) {
        if (const auto entry = context.find(user); entry != context.end()) session->SetContext(entry->second);
    }
}

UserContextMap CSessionList::GetContext() {
    const LockGuard guard(m_lock);
    UserContextMap context;
    for (const auto& [user, session] : m_sessions) {
        TraceMessage(Info, "CSessionList: get session context");
        context[user] = session->GetContext();
    }
    return context;
}

/// Also mends what a failure left undone: a logon session not connected, a checker not made, settings not applied.
void CSessionList::CheckSessions() {
    const LockGuard guard(m_lock);
    if (m_connectFailed) RetryConnecting();
    std::erase_if(m_unsettled, [&](const std::string& user) {
        return qor::Succeeded(
            qor::Boundary(nullptr, [&] { m_builder.SetCheckersSettings(*m_sessions.at(user), true); }));
    });
    for (const auto& [user, session] : m_sessions) {
        if (!session->HasAllCheckers()) {
            qor::Boundary(nullptr, [&] {
                if (Equip(*session)) TraceMessage(Info, "CSessionList: the checkers of %s are complete", user);
            });
        }
        session->Check();
    }
}

/// Traces a failure only when the attempt before has succeeded.
void CSessionList::RetryConnecting() {
    m_connectFailed = false;
    m_isRetrying = true;
    const qor::ScopeExit done([&] { m_isRetrying = false; });
    if (qor::Failed(qor::Boundary(nullptr, [&] { EnumerateActiveSessions(); }))) m_connectFailed = true;
    if (!m_connectFailed) TraceMessage(Info, "CSessionList: the active sessions are connected");
}

/// A report that fails holds up no other session.
void CSessionList::DeactivateAll() {
    const LockGuard guard(m_lock);
    for (const auto& [user, session] : m_sessions) qor::Boundary(Tracer(), [&] { session->SuspendControl(); });
}

void CSessionList::Resynchronize() {
    const LockGuard guard(m_lock);
    const auto sessionIds = ListLogonSessions();
    if (!sessionIds) return;

    // With control off, going down and connecting again books and reports nothing.
    for (const auto& [user, session] : m_sessions) {
        if (session->IsNotDown()) session->Down();
    }
    ConnectActive(*sessionIds);
}

bool CSessionList::Visit(const CEventSessionStateChanged& event) {
    const LockGuard guard(m_lock);
    TraceMessage(Info, "CSessionList::Visit: New session event: \t\tSessionID: %u, SessionEvent: %d", event.sessionId,
                 event.sessionEvent);
    if (event.sessionEvent == SessionEvent::Started) {
        const qor::ResultCode answer = qor::Boundary(nullptr, [&] { ConnectSessions(); });
        if (qor::Failed(answer)) ConnectionFailed("CSessionList: the sessions are not connected: %d", answer);
    }
    if (event.sessionEvent == SessionEvent::Stopped) DisconnectSession(event.sessionId);
    return true;
}

void CSessionList::ConnectSessions() {
    TraceMessage(Info, "CSessionList: ConnectSession");
    EnumerateActiveSessions();
}

void CSessionList::EnumerateActiveSessions() {
    if (const auto sessionIds = ListLogonSessions()) ConnectActive(*sessionIds);
}

std::optional<SessionIds> CSessionList::ListLogonSessions() {
    SessionIds sessionIds;
    if (const qor::ResultCode answer = m_sessionController->GetActiveSessions(&sessionIds); qor::Failed(answer)) {
        ConnectionFailed("CSessionList: Unable to enumerate sessions: %d", answer);
        return std::nullopt;
    }
    TraceMessage(Info, "CSessionList: session count: %d", sessionIds.size());
    return sessionIds;
}

bool CSessionList::IsActive(uint32_t sessionId) {
    bool isInactive = false;
    if (const qor::ResultCode answer = m_sessionController->GetSessionState(sessionId, &isInactive);
        qor::Failed(answer)) {
        ConnectionFailed("CSessionList: the state of session %d is unknown: %d", sessionId, answer);
        return false;
    }
    TraceMessage(Info, "CSessionList: session %d state: %d", sessionId, isInactive);
    return !isInactive;
}

/// One logon session that cannot be connected holds up no other.
void CSessionList::ConnectActive(const SessionIds& sessionIds) {
    for (const uint32_t sessionId : sessionIds) {
        if (!IsActive(sessionId)) continue;
        const qor::ResultCode answer = qor::Boundary(nullptr, [&] { ConnectSession(sessionId); });
        if (qor::Failed(answer)) ConnectionFailed("CSessionList: session %d is not connected: %d", sessionId, answer);
    }
}

void CSessionList::ConnectSession(uint32_t sessionId) {
    TraceMessage(Info, "CSessionList: adding new session");
    wd::PrincipalId principalId;
    if (qor::Failed(m_sessionController->GetSessionUser(sessionId, &principalId))) {
        return ConnectionFailed("CSessionList: unable to get sec session ID");
    }

    const std::string user = ToUserName(principalId);
    if (const auto known = m_sessions.find(user); known != m_sessions.end()) {
        TraceMessage(Info, "CSessionList: reconnect existing session");
        known->second->Connect(sessionId);
    } else if (AddSession(user).Connect(sessionId)) {
        TraceMessage(Info, "CSessionList: new session connected");
    }
}

CUserSession& CSessionList::AddSession(const std::string& user) {
    auto session = std::make_unique<CUserSession>(user, m_locator.get(), m_sessionController);
    TraceMessage(Info, "CSessionList: new session created %s", user);
    if (!Equip(*session)) {
        TraceMessage(Error, "CSessionList: a checker of %s cannot be made, the next check tries again", user);
    }
    m_builder.SetUserContext(*session);
    TraceMessage(Info, "CSessionList: user context is saved");
    m_builder.SetCheckersSettings(*session, /*apply=*/false);
    TraceMessage(Info, "CSessionList: new settings are saved");

    // Listed last: a session left half equipped would stay uncontrolled, and overwrite the user's saved time.
    return *(m_sessions[user] = std::move(session));
}

/// True when it has every checker.
bool CSessionList::Equip(CUserSession& session) {
    session.AddCheckers(m_builder.CreateCheckers(session));
    return session.HasAllCheckers();
}

void CSessionList::DisconnectSession(uint32_t sessionId) {
    TraceMessage(Info, "CSessionList: DisonnectSession");
    DisconnectBySessionID(sessionId);
}

void CSessionList::DisconnectBySessionID(uint32_t sessionId) {
    TraceMessage(Info, "CSessionList: DisconnectBySessionID: %d", sessionId);
    for (const auto& [user, session] : m_sessions) {
        const bool isUp = session->IsNotDown();
        TraceMessage(Info, "CSessionList::DisconnectBySessionID: state: %d , id = %d", session->GetState(),
                     isUp ? static_cast<int>(session->GetSessionId()) : -1);
        if (!isUp || session->GetSessionId() != sessionId) continue;
        session->Down();
        TraceMessage(Info, "CSessionList: DisonnectSession session was disconnected");
        return ConnectRemainingSession(*session);
    }
    TraceMessage(Error, "CSessionList: DisonnectSession unable get session by SID");
}

/// A user who leaves one of two active logon sessions is still at the computer, and no event will say so.
void CSessionList::ConnectRemainingSession(CUserSession& session) {
    for (const uint32_t sessionId : ListLogonSessions().value_or(SessionIds())) {
        // The host may still list the one that has just stopped as active.
        if (sessionId == session.GetSessionId() || !IsActive(sessionId)) continue;
        wd::PrincipalId user;
        if (qor::Failed(m_sessionController->GetSessionUser(sessionId, &user))) continue;
        if (ToUserName(user) != session.GetUserName()) continue;
        session.Connect(sessionId);
        return;
    }
}

}  // namespace ComputerControl
