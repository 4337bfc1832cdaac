/*
 * Tests a controller that locks and describes logon sessions, with Machine answering in place of
 * the system's terminal services. The fixture puts Machine in place before it creates the
 * controller, so the controller's calls arrive there. A test names the call that shall fail, uses
 * the controller, then checks the result, the outputs and what Machine recorded. Tokens stay in
 * openTokens from the moment they are handed out until they are closed, which lets the fixture
 * look for leaks after each test.
 */
#include "api/user_sessions.h"
#include "platform/logon_sessions.h"
#include "platform/substitution.h"
#include "tests/support/host_test.h"

namespace wd::computer_control {
namespace {

using platform::Error;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr Error AccessDenied = 5;
constexpr uint32_t Console = 1, Disconnected = 2, Stateless = 3;
const std::vector<uint8_t> MiasSid = platform::SidFromText(u"S-1-5-21-1-2-3-1001").value();

/// Terminal services of which any one call can be made to fail.
struct Machine : platform::ILogonSessions {
    // Callers use the answer as a truth value, so None has to be zero. Until a test sets
    // failingCall it matches no name, and the calls succeed.
    Error Answer(std::string_view call) const { return call == failingCall ? error : platform::error::None; }

    Error Enumerate(std::vector<uint32_t>& sessionIds) override {
        if (!Answer("enumerate")) sessionIds = {Disconnected, Console};
        return Answer("enumerate");
    }

    Error QueryConnectState(uint32_t sessionId, std::optional<uint32_t>& state) override {
        // Stateless succeeds without giving a value. The state is written even when the call
        // fails, so a controller that ignored the error would be caught changing its output.
        if (sessionId != Stateless) state = sessionId == Console ? ActiveConnectState : 4;
        return Answer("state");
    }

    Error QueryDomainName(uint32_t, std::u16string& name) override { return name = u"HOME", Answer("domain"); }
    Error QueryUserName(uint32_t, std::u16string& name) override { return name = u"mia", Answer("user"); }

    Error LookUpAccount(const std::u16string& name, Account& account) override {
        ++lookUps;
        EXPECT_EQ(name, u"HOME\\mia");
        // The first try learns the sizes, the second one gets the SID. This refusal comes before
        // Answer, so a failure set for "account" shows only once the buffers are large enough.
        if (account.sidSize < MiasSid.size() || account.domain.size() < 4) {
            account.sidSize = static_cast<uint32_t>(MiasSid.size());
            account.domainSize = 5;
            return platform::error::InsufficientBuffer;
        }
        std::ranges::copy(MiasSid, account.sid.begin());
        return Answer("account");
    }

    Error QueryUserToken(uint32_t sessionId, Token& token) override {
        // Session 1 gets token 101. A failed call opens nothing, so it leaves nothing to close.
        if (!Answer("token")) openTokens.insert(token = Token{100 + sessionId});
        return Answer("token");
    }

    void CloseToken(Token token) override { EXPECT_EQ(openTokens.erase(token), 1u); }

    Error StartSystemProgram(Token token, std::u16string_view program, std::u16string_view commandLine) override {
        EXPECT_TRUE(openTokens.contains(token));
        started.push_back({token, std::u16string(program), std::u16string(commandLine)});
        return Answer("start");
    }

    std::string_view failingCall;
    Error error = AccessDenied;
    int lookUps = 0;
    std::set<Token> openTokens;
    struct Start {
        Token token;
        std::u16string program, commandLine;
        bool operator==(const Start&) const = default;
    };
    std::vector<Start> started;
};

class UserSessionController : public tests::HostTest {
protected:
    // Runs while the controller still exists, so a token that the controller holds on to counts as
    // a leak.
    ~UserSessionController() override { EXPECT_TRUE(machine.openTokens.empty()); }

    Machine machine;
    const platform::Substitution<platform::ILogonSessions> substitution{machine};
    const qor::objptr_t<IUserSessionController> controller =
        host.locator.Create<IUserSessionController>(class_id::UserSessionController);
};

TEST_F(UserSessionController, LocksAsTheSessionsUserWithTheSystemsOwnProgram) {
    EXPECT_EQ(controller->LockSession(Console), qor::result::Ok);
    EXPECT_TRUE(machine.started == (std::vector<Machine::Start>{{Machine::Token{101}, u"rundll32.exe",
                                                                 u"rundll32.exe user32.dll,LockWorkStation"}}));
}

TEST_F(UserSessionController, DescribesSessions) {
    // The old contents must be replaced, not appended to. The expected order 2, 1 is Machine's
    // own, unsorted.
    SessionIds ids = {7, 8, 9};
    EXPECT_EQ(controller->GetActiveSessions(&ids), qor::result::Ok);
    EXPECT_THAT(ids, ElementsAre(Disconnected, Console));

    EXPECT_FALSE(qor::Fetch(*controller, &IUserSessionController::GetSessionState, Console));
    EXPECT_TRUE(qor::Fetch(*controller, &IUserSessionController::GetSessionState, Disconnected));
    bool isInactive = false;
    EXPECT_EQ(controller->GetSessionState(Stateless, &isInactive), qor::result::UnknownException);

    EXPECT_THAT(qor::Fetch(*controller, &IUserSessionController::GetSessionUser, Console),
                testing::ElementsAreArray(MiasSid));
    EXPECT_EQ(machine.lookUps, 2);

    machine.failingCall = "enumerate";
    // With this error a failed enumeration means that there are no sessions: the call succeeds and
    // empties the list, whereas AccessDenied makes it fail.
    machine.error = platform::error::InvalidBinding;
    EXPECT_EQ(controller->GetActiveSessions(&ids), qor::result::Ok);
    EXPECT_THAT(ids, IsEmpty());
}

TEST_F(UserSessionController, TracesTheCallThatFailedAndLeavesItsOutputAlone) {
    SessionIds ids = {7};
    PrincipalId user = {7};
    // Console is active, so its answer would turn this to false if it were stored despite the
    // error.
    bool isInactive = true;
    const auto lock = [&] { return controller->LockSession(Console); };
    const auto getUser = [&] { return controller->GetSessionUser(Console, &user); };
    const struct {
        const char* call;
        std::function<qor::ResultCode()> operation;
        std::string trace;
    } cases[] = {
        {"token", lock, "GetSessionToken: -2147483579"},
        {"start", lock, "CreateProcessAsUser: 5"},
        {"enumerate", [&] { return controller->GetActiveSessions(&ids); }, "WTSEnumerateSessions: 5"},
        {"state", [&] { return controller->GetSessionState(Console, &isInactive); },
         "WTSQuerySessionInformation for WTSConnectState: 5"},
        {"domain", getUser, "WTSQuerySessionInformation for WTSDomainName: : 5"},
        {"user", getUser, "WTSQuerySessionInformation for WTSUserName: 5"},
    };
    for (const auto& [call, operation, trace] : cases) {
        machine.failingCall = call;
        EXPECT_EQ(operation(), qor::result::UnknownException) << call;
        EXPECT_THAT(Errors(), ElementsAre("Error occured in " + trace));
        // Each case expects exactly one error, so the trace is emptied before the next.
        host.tracer.Take();
    }

    machine.failingCall = "account";
    EXPECT_EQ(getUser(), qor::result::AccessDenied);
    // However large the buffers get, the account now seems to need larger ones. The controller
    // gives up after seven tries instead of looping for ever.
    machine.error = platform::error::InsufficientBuffer;
    machine.lookUps = 0;
    EXPECT_EQ(getUser(), qor::result::OperationCancelled);
    EXPECT_EQ(machine.lookUps, 7);

    EXPECT_THAT(ids, ElementsAre(7));
    EXPECT_THAT(user, ElementsAre(7));
    EXPECT_TRUE(isInactive);
}

}  // namespace
}  // namespace wd::computer_control
