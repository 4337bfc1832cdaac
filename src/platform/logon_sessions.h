#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/sid.h"

namespace platform {

/// The terminal services of the local machine, call by call. A `Substitution` can replace them.
class ILogonSessions {
public:
    /// A user's primary token.
    enum class Token : uintptr_t {};

    static constexpr uint32_t ActiveConnectState = 0;

    /// The buffers of `LookUpAccount`. When a size is too small, the call fails and leaves there what it needs.
    struct Account {
        std::array<uint8_t, MaxSidLength> sid = {};
        uint32_t sidSize = 0;
        std::u16string domain;
        uint32_t domainSize = 0;  ///< With the terminator.
    };

    /// All sessions, whatever their state. `error::InvalidBinding` where there are no terminal services.
    virtual Error Enumerate(std::vector<uint32_t>& sessionIds) = 0;

    /// `state` stays empty when the system answers without one.
    virtual Error QueryConnectState(uint32_t sessionId, std::optional<uint32_t>& state) = 0;
    virtual Error QueryDomainName(uint32_t sessionId, std::u16string& name) = 0;
    virtual Error QueryUserName(uint32_t sessionId, std::u16string& name) = 0;
    virtual Error LookUpAccount(const std::u16string& name, Account& account) = 0;

    virtual Error QueryUserToken(uint32_t sessionId, Token& token) = 0;
    virtual void CloseToken(Token token) = 0;

    /// Starts `program` of the system folder by its full path, so that no other folder is searched for it, in the
    /// token's session and with `commandLine`. Does not wait for the process.
    virtual Error StartSystemProgram(Token token, std::u16string_view program, std::u16string_view commandLine) = 0;

protected:
    ~ILogonSessions() = default;
};

ILogonSessions& LogonSessions();

namespace native {
ILogonSessions& LogonSessions();
}

}  // namespace platform
