/*
 * Reads sessions, user names and accounts from Windows, and expects fixed errors on other systems.
 */
#include <gtest/gtest.h>

#include "platform/logon_sessions.h"

// These ask the real system, and so start no process: the one that the module starts locks the screen.

namespace platform {
namespace {

#ifdef _WIN32

TEST(LogonSessions, ListsSessionsAndNamesTheUserOfThisOne) {
    // Windows takes this number for the session of the calling process.
    constexpr uint32_t CurrentSession = UINT32_MAX;
    std::vector<uint32_t> sessionIds;
    EXPECT_EQ(LogonSessions().Enumerate(sessionIds), error::None);
    for (const uint32_t sessionId : sessionIds) {  // Wine lists none, and knows no states
        std::optional<uint32_t> state;
        EXPECT_EQ(LogonSessions().QueryConnectState(sessionId, state), error::None);
        EXPECT_TRUE(state);
    }

    std::u16string domain, name;
    EXPECT_EQ(LogonSessions().QueryDomainName(CurrentSession, domain), error::None);
    EXPECT_EQ(LogonSessions().QueryUserName(CurrentSession, name), error::None);
    EXPECT_FALSE(name.empty());
}

TEST(LogonSessions, LooksAnAccountUpOnceItsBuffersAreLargeEnough) {
    ILogonSessions::Account account;
    // The first call has no room for the domain: it fails but leaves the needed size in `account`,
    // with which the second call succeeds.
    ASSERT_EQ(LogonSessions().LookUpAccount(u"SYSTEM", account), error::InsufficientBuffer);
    // The size counts the closing zero, which a string keeps beyond its own length, hence the 1
    // less.
    account.domain.resize(account.domainSize - 1);
    ASSERT_EQ(LogonSessions().LookUpAccount(u"SYSTEM", account), error::None);
    // The buffer may be longer than the SID, so only the SID's own length is converted.
    EXPECT_TRUE(SidToText(std::span(account.sid).first(SidLength(account.sid).value())) == u"S-1-5-18");
}

#else

TEST(LogonSessions, AreAbsent) {
    std::vector<uint32_t> sessionIds;
    ILogonSessions::Token token{};
    EXPECT_EQ(LogonSessions().Enumerate(sessionIds), error::InvalidBinding);
    EXPECT_EQ(LogonSessions().QueryUserToken(1, token), error::NotSupported);
}

#endif

}  // namespace
}  // namespace platform
