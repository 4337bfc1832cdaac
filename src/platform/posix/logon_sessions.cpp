#include "platform/logon_sessions.h"

namespace platform {
namespace {

class NoTerminalServices final : public ILogonSessions {
    Error Enumerate(std::vector<uint32_t>&) override { return error::InvalidBinding; }
    Error QueryConnectState(uint32_t, std::optional<uint32_t>&) override { return error::NotSupported; }
    Error QueryDomainName(uint32_t, std::u16string&) override { return error::NotSupported; }
    Error QueryUserName(uint32_t, std::u16string&) override { return error::NotSupported; }
    Error LookUpAccount(const std::u16string&, Account&) override { return error::NotSupported; }
    Error QueryUserToken(uint32_t, Token&) override { return error::NotSupported; }
    void CloseToken(Token) override {}
    Error StartSystemProgram(Token, std::u16string_view, std::u16string_view) override { return error::NotSupported; }
};

}  // namespace

ILogonSessions& native::LogonSessions() {
    static NoTerminalServices sessions;
    return sessions;
}

}  // namespace platform
