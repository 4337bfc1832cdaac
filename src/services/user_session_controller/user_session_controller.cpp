#include "services/user_session_controller/user_session_controller.h"

#include <stdexcept>

#include "api/user_sessions.h"
#include "internal/helpers/user_info/principalid_converters.h"
#include "platform/logon_sessions.h"
#include "qor/object.h"
#include "qor/rtl/scope_exit.h"

namespace wd::computer_control {
namespace {

using platform::ILogonSessions;
using platform::LogonSessions;

constexpr std::u16string_view LockProgram = u"rundll32.exe";
constexpr std::u16string_view LockCommand = u"rundll32.exe user32.dll,LockWorkStation";

void CheckCall(platform::Error error, const char* text) {
    if (error) throw std::runtime_error(MakeErrorText(text, error));
}

ILogonSessions::Token GetSessionToken(uint32_t sessionId) {
    ILogonSessions::Token token{};
    const qor::ResultCode answer = qor::ResultFromWin32Error(LogonSessions().QueryUserToken(sessionId, token));
    if (qor::Failed(answer)) throw std::runtime_error(MakeErrorTextSigned("Error occured in GetSessionToken", answer));
    return token;
}

qor::ResultCode AccountNameToPrincipalId(const std::u16string& name, PrincipalId& principalId) {
    constexpr int MostCalls = 7;
    ILogonSessions::Account account;
    for (int call = 0; call < MostCalls; ++call) {
        const platform::Error error = LogonSessions().LookUpAccount(name, account);
        if (!error) return helpers::CopySid(account.sid, principalId);
        if (error != platform::error::InsufficientBuffer) return qor::ResultFromWin32Error(error);
        if (account.domainSize > 0) account.domain.resize(account.domainSize - 1);
    }
    return qor::result::OperationCancelled;
}

/// Keeps no state: every operation asks the system afresh.
class UserSessionController : public qor::ObjectBase<IUserSessionController> {
public:
    using ObjectBase::ObjectBase;

    /// Succeeds once the command has started, which is before the screen is locked.
    qor::ResultCode LockSession(uint32_t sessionId) override {
        return Boundary([&] {
            const ILogonSessions::Token token = GetSessionToken(sessionId);
            const qor::ScopeExit close([&] { LogonSessions().CloseToken(token); });
            CheckCall(LogonSessions().StartSystemProgram(token, LockProgram, LockCommand),
                      "Error occured in CreateProcessAsUser");
        });
    }

    qor::ResultCode GetSessionState(uint32_t sessionId, bool* isInactive) override {
        return Boundary([&] {
            qor::Check(isInactive);
            std::optional<uint32_t> state;
            CheckCall(LogonSessions().QueryConnectState(sessionId, state),
                      "Error occured in WTSQuerySessionInformation for WTSConnectState");
            qor::Check(state);
            *isInactive = *state != ILogonSessions::ActiveConnectState;
        });
    }

    qor::ResultCode GetActiveSessions(SessionIds* sessionIds) override {
        return Boundary([&] {
            qor::Check(sessionIds);
            std::vector<uint32_t> all;
            const platform::Error error = LogonSessions().Enumerate(all);
            if (error != platform::error::InvalidBinding) CheckCall(error, "Error occured in WTSEnumerateSessions");
            *sessionIds = SessionIds(all.begin(), all.end(), sessionIds->get_allocator());
        });
    }

    qor::ResultCode GetSessionUser(uint32_t sessionId, PrincipalId* user) override {
        return Boundary([&] {
            qor::Check(user);
            std::u16string domain, name;
            CheckCall(LogonSessions().QueryDomainName(sessionId, domain),
                      "Error occured in WTSQuerySessionInformation for WTSDomainName: ");
            CheckCall(LogonSessions().QueryUserName(sessionId, name),
                      "Error occured in WTSQuerySessionInformation for WTSUserName");
            qor::CheckResult(AccountNameToPrincipalId(domain + u'\\' + name, *user));
        });
    }
};

}  // namespace

qor::ResultCode GetUserSessionControllerObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<UserSessionController>(locator, out);
}

std::string MakeErrorText(std::string text, uint32_t code) {
    return text.append(": ").append(std::to_string(code));
}

std::string MakeErrorTextSigned(std::string text, int32_t code) {
    return text.append(": ").append(std::to_string(code));
}

}  // namespace wd::computer_control
