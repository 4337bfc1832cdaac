#pragma once

#include <set>

#include "computer_control/trace.h"
#include "computer_control/user_session.h"

namespace ComputerControl {

/// Equips a new session.
class CSessionCheckerBuilder {
public:
    virtual ~CSessionCheckerBuilder() = default;

    virtual SessionCheckers CreateCheckers(CUserSession& session) = 0;
    virtual void SetCheckersSettings(CUserSession& session, bool apply) = 0;
    virtual void SetUserContext(CUserSession& session) = 0;
};

/// One session for each user who has been at the computer since control began. Any thread.
class CSessionList final : CObserver, public CVisitor, public CTemplateVisitor<CEventSessionStateChanged> {
public:
    /// Connects the logon sessions that are active, and follows the dispatcher's events from then on.
    CSessionList(CSessionCheckerBuilder& builder, qor::IServiceLocator* locator,
                 qor::objptr_t<wd::computer_control::IUserSessionController> controller);
    ~CSessionList() override;

    /// Control goes off for a user whom `settings` lack.
    void SetSettings(const UserSettingsMap& settings);
    void SetContext(const UserContextMap& context);
    UserContextMap GetContext();
    void CheckSessions();

    /// Ends control of every session until the next `SetSettings`.
    void DeactivateAll();

    /// Catches up with the logons and logoffs that have happened unreported since `DeactivateAll`.
    void Resynchronize();

private:
    bool OnEvent(const CBaseEvent& event) override { return event.Accept(*this); }
    bool Visit(const CEventSessionStateChanged& event) override;

    std::optional<wd::computer_control::SessionIds> ListLogonSessions();
    bool IsActive(uint32_t sessionId);
    void ConnectActive(const wd::computer_control::SessionIds& sessionIds);
    void EnumerateActiveSessions();
    void ConnectSessions();
    void ConnectSession(uint32_t sessionId);
    CUserSession& AddSession(const std::string& user);
    bool Equip(CUserSession& session);
    void DisconnectSession(uint32_t sessionId);
    void DisconnectBySessionID(uint32_t sessionId);
    void ConnectRemainingSession(CUserSession& session);
    void RetryConnecting();

    /// The next check lists the logon sessions again, and traces a failure only if the attempt before succeeded.
    template <class... Args>
    void ConnectionFailed(const char* format, const Args&... args) {
        m_connectFailed = true;
        if (!m_isRetrying) TraceMessage(Error, format, args...);
    }

    CSessionCheckerBuilder& m_builder;
    const qor::objptr_t<qor::IServiceLocator> m_locator;
    const qor::objptr_t<wd::computer_control::IUserSessionController> m_sessionController;

    qor::sync::CriticalSection m_lock;
    std::map<std::string, std::unique_ptr<CUserSession>> m_sessions;
    bool m_connectFailed = false;       ///< An active logon session may lack its connection.
    std::set<std::string> m_unsettled;  ///< Users whose sessions have not taken the latest settings.
    bool m_isRetrying = false;          ///< While a check connects again: a failure that lasts is not traced twice.
};

}  // namespace ComputerControl
