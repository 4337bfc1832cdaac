#include "platform/windows/win32.h"
// The Windows headers below rely on the one above.
#include <algorithm>
#include <memory>
#include <span>

#include <wtsapi32.h>

#include "platform/files.h"
#include "platform/logon_sessions.h"

namespace platform {
namespace {

struct FreeSessionMemory {
    void operator()(void* memory) const { WTSFreeMemory(memory); }
};

template <class T>
using SessionMemory = std::unique_ptr<T, FreeSessionMemory>;

template <class T>
Error QueryInformation(uint32_t sessionId, WTS_INFO_CLASS kind, SessionMemory<T>& value) {
    LPWSTR buffer = nullptr;
    DWORD size = 0;
    if (!WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, sessionId, kind, &buffer, &size)) return LastError();
    value.reset(reinterpret_cast<T*>(buffer));
    return error::None;
}

Error QueryText(uint32_t sessionId, WTS_INFO_CLASS kind, std::u16string& text) {
    SessionMemory<wchar_t> buffer;
    if (const Error failure = QueryInformation(sessionId, kind, buffer)) return failure;
    const std::wstring_view value = buffer ? buffer.get() : L"";
    text.assign(value.begin(), value.end());
    return error::None;
}

class TerminalServices final : public ILogonSessions {
    Error Enumerate(std::vector<uint32_t>& sessionIds) override {
        constexpr DWORD Version = 1;
        WTS_SESSION_INFOW* sessions = nullptr;
        DWORD count = 0;
        if (!WTSEnumerateSessionsW(WTS_CURRENT_SERVER_HANDLE, 0, Version, &sessions, &count)) return LastError();
        const SessionMemory<WTS_SESSION_INFOW> owner(sessions);
        sessionIds.clear();
        for (const WTS_SESSION_INFOW& session : std::span(sessions, count)) sessionIds.push_back(session.SessionId);
        return error::None;
    }

    Error QueryConnectState(uint32_t sessionId, std::optional<uint32_t>& state) override {
        static_assert(WTSActive == ActiveConnectState);
        SessionMemory<WTS_CONNECTSTATE_CLASS> buffer;
        const Error failure = QueryInformation(sessionId, WTSConnectState, buffer);
        if (buffer) state = *buffer;
        return failure;
    }

    Error QueryDomainName(uint32_t sessionId, std::u16string& name) override {
        return QueryText(sessionId, WTSDomainName, name);
    }

    Error QueryUserName(uint32_t sessionId, std::u16string& name) override {
        return QueryText(sessionId, WTSUserName, name);
    }

    Error LookUpAccount(const std::u16string& name, Account& account) override {
        const std::wstring accountName = ToWindowsText(name);
        std::wstring domain = ToWindowsText(account.domain);
        DWORD sidSize = std::min<DWORD>(account.sidSize, MaxSidLength);
        DWORD domainSize = std::min<DWORD>(account.domainSize, domain.size() + 1);
        SID_NAME_USE use;
        const bool found = LookupAccountNameW(nullptr, accountName.c_str(), account.sid.data(), &sidSize, domain.data(),
                                              &domainSize, &use);
        const Error failure = found ? error::None : LastError();
        account.sidSize = sidSize;
        account.domainSize = domainSize;
        account.domain.assign(domain.begin(), domain.end());
        return failure;
    }

    Error QueryUserToken(uint32_t sessionId, Token& token) override {
        HANDLE handle = nullptr;
        if (!WTSQueryUserToken(sessionId, &handle)) return LastError();
        token = static_cast<Token>(reinterpret_cast<uintptr_t>(handle));
        return error::None;
    }

    void CloseToken(Token token) override { CloseHandle(ToHandle(token)); }

    Error StartSystemProgram(Token token, std::u16string_view program, std::u16string_view commandLine) override {
        std::u16string folder;
        if (const Error failure = SystemFolder(folder)) return failure;
        const std::optional<std::u16string> path = PathInFolder(folder, program);
        if (!path) return error::GeneralFailure;

        const std::wstring applicationName = ToWindowsText(*path);
        std::wstring writableCommandLine = ToWindowsText(commandLine);
        STARTUPINFOW startup{.cb = sizeof startup};
        PROCESS_INFORMATION process{};
        if (!CreateProcessAsUserW(ToHandle(token), applicationName.c_str(), writableCommandLine.data(), nullptr,
                                  nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            return LastError();
        }
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        return error::None;
    }

    static HANDLE ToHandle(Token token) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(token)); }
};

}  // namespace

ILogonSessions& native::LogonSessions() {
    static TerminalServices sessions;
    return sessions;
}

}  // namespace platform
