#pragma once

#include "computer_control/computer_control.h"
#include "computer_control/session_list.h"
#include "internal/helpers/time_control/kept_host_times.h"
#include "qor/system/sync/snapshot.h"

namespace ComputerControl {

/// Owns the sessions, and turns the verdicts of their checkers into warnings and locks. It begins stopped, and needs
/// `SetTimeProvider` to have been called.
///
/// The order of locks: the manager's or the dispatcher's, the list's, a checker's, a session's.
class CComputerControlManager final : public product::IComputerControl, CObserver, CSessionCheckerBuilder {
public:
    /// Raises `GetInterfaceException` when the host lacks the tracer or one of the five sinks.
    CComputerControlManager(qor::objptr_t<product::IComputerControlRequestResolver> resolver,
                            qor::IServiceLocator* locator,
                            qor::objptr_t<wd::computer_control::IUserSessionController> controller);
    ~CComputerControlManager() override;

    bool SetSettings(const UserSettingsMap& settings) override;
    bool CheckActivity() override;
    bool SetState(ControlState state) override;
    bool SetContext(const UserContextMap& context) override;
    bool GetContext(UserContextMap& context) override;
    bool PostEvent(const CBaseEvent& event) override;

private:
    /// Those that the session lacks.
    SessionCheckers CreateCheckers(CUserSession& session) override;
    std::unique_ptr<CSessionChecker> CreateChecker(CUserSession& session, CheckerType type) const;
    void SetCheckersSettings(CUserSession& session, bool apply) override;
    void SetUserContext(CUserSession& session) override;

    /// A checker's verdict has changed.
    bool OnEvent(const CBaseEvent& event) override;
    void OnBlock(const CSessionChecker& checker, UnixTime terminateTime) const;
    bool WithdrawBlock(CUserSession& session, CheckerType type) const;
    BlockResolution AskResolver(const CUserSession& session, CheckerType type, UnixTime terminateTime) const;
    void ResolveBlockRequest(CUserSession& session, CheckerType type, UnixTime terminateTime) const;
    void ReportSessionRestart(const CUserSession& session, CheckerType type) const;

    void LoadContextIntoSessions();
    /// The context of the users without a session, as the correction in force now reads it.
    UserContextMap KeptContext() const;
    CReportManager& Reports() const { return CReportManager::Instance(m_locator.get()); }

    const qor::objptr_t<product::IComputerControlRequestResolver> m_resolver;
    const qor::objptr_t<qor::IServiceLocator> m_locator;
    const qor::objptr_t<wd::computer_control::IUserSessionController> m_sessionController;
    const CReportManager::Lease m_reportManager;
    const CEventDispatcher::Lease m_dispatcher;

    // The list reads these two through the builder, without the manager's lock.
    qor::sync::Snapshot<UserSettingsMap> m_settings;
    struct Kept {
        UserContextMap users;
        wd::helpers::KeptHostTimes times;
    };
    qor::sync::Snapshot<Kept> m_context;

    qor::sync::CriticalSection m_lock;
    ControlState m_state = ControlState::Stopped;
    std::unique_ptr<CSessionList> m_sessionList;  ///< From the first start on.
};

}  // namespace ComputerControl
