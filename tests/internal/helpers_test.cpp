#include "host/desktop/processes.h"
#include "host/desktop/sessions.h"
#include "internal/helpers/enum_tools/enum_converter.h"
#include "internal/helpers/parental_control/active_sessions_getter.h"
#include "internal/helpers/process_info/categories.h"
#include "internal/helpers/process_info/process_wrappers.h"
#include "internal/helpers/text/conversions.h"
#include "internal/helpers/user_info/extract_user_id.h"
#include "internal/helpers/user_info/principalid_converters.h"
#include "tests/support/host_test.h"

namespace wd::helpers {
namespace {

using testing::ElementsAre;
using tests::ResultOf;

TEST(Utf8, ConvertsLenientlyButKeepsCharactersWhole) {
    EXPECT_EQ(ConvertUtf8ToUcs2("\xf0\x90\x80\xaf"), u"\U0001002f");
    EXPECT_EQ(ConvertUcs2ToUtf8(u"\u00e9\U0001f600"), "\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_EQ(ConvertUtf8ToUcs2("\xc0\x80\xed\xa0\x80\xc3)"), std::u16string_view(u"\0\xd800\u00e9", 3));

    for (const char* invalid : {"a\xc3", "\x80", "\xf8\x80\x80\x80\x80", "\xf4\x90\x80\x80"}) {
        qor::WString text = u"kept";
        EXPECT_EQ(TryConvertUtf8ToUcs2(invalid, text), qor::result::InvalidArgument);
        EXPECT_EQ(text, u"kept");
    }
}

TEST(EnumConverter, TheFirstPairWins) {
    constexpr EnumConverter<int, int, 3> Reasons{{{0, 0}, {3, 3}, {4, 3}}};
    EXPECT_EQ(Reasons.Forward(4), 3);
    EXPECT_EQ(Reasons.Backward(3), 3);
    EXPECT_THROW(Reasons.Backward(4), qor::RuntimeError);
}

struct ProcessInfo : tests::HostTest {
    host::Processes& processes = host.Get<host::Processes>();
    host::Catalogue& catalogue = host.Get<host::Catalogue>();
    const host::User& mia = host.Get<host::Users>().Add("mia", u"S-1-5-21-1-2-3-1001");
    host::Application& game = catalogue.GetApplication("game");
    const qor::objptr_t<host::Process> process = processes.Launch(mia, game);
};

TEST_F(ProcessInfo, AProcessLeadsToItsUser) {
    EXPECT_EQ(ExtractUserId(process->id, &processes), mia.id);
    EXPECT_EQ(StringToPrincipalId(mia.id), mia.principalId);
    EXPECT_EQ(ResultOf([&] { ExtractUserId(1, &processes); }), qor::result::NotFound);
    EXPECT_EQ(ResultOf([&] { ExtractUserId(1, nullptr); }), qor::result::UnknownException);
    EXPECT_LT(ResultOf([&] { StringToPrincipalId(u"bogus"); }), 0);
    EXPECT_LT(ResultOf([&] { ConvertPrincipalIdToStringSid({}); }), 0);

    qor::Boundary(&host.tracer, [&] { GetProcessByPID(77, processes); });
    EXPECT_TRUE(host.tracer.Mentions("GetProcessByPID failed for pid: 77: 0x8000004c (Not found)"));
}

TEST_F(ProcessInfo, OnlyATrustedExactSignatureIsTheMakers) {
    const std::tuple<uint8_t, const char16_t*, bool> cases[] = {
        {0x0d, u"Tarnwick Lab", true}, {0x04, u"Tarnwick Lab", false}, {0x0c, u"Tarnwick Lab ", false}};
    for (const auto& [flags, signer, isMakers] : cases) {
        game.signature = {.flags = flags, .signer = signer};
        EXPECT_EQ(IsAppSignedByTW(&host.tracer, game), isMakers);
    }
    game.FailWith(qor::result::AccessDenied);
    EXPECT_EQ(ResultOf([&] { IsAppSignedByTW(&host.tracer, game); }), qor::result::AccessDenied);
    EXPECT_TRUE(host.tracer.Mentions("wd::helpers::TryIsAppSignedByTW GetExecutableModule failed: -2147483579"));
}

TEST_F(ProcessInfo, AncestorsAreWalkedOnceEvenInACircle) {
    const auto categorizer =
        qor::GetInterface<app_ctrl::IProcessCategorizer>(locator, app_ctrl::IProcessCategorizer::instance);
    EXPECT_FALSE(TryGetApplicationCategoryId(*process, *categorizer));
    EXPECT_TRUE(GetApplicationParentCategoryIds(*process, *categorizer).empty());

    auto &chess = catalogue.GetCategory("chess"), &games = catalogue.GetCategory("games");
    auto &leisure = catalogue.GetCategory("leisure"), &school = catalogue.GetCategory("school");
    game.category = &chess;
    chess.parents = {&games, &school};
    games.parents = {&leisure};
    leisure.parents = {&games};
    EXPECT_THAT(GetApplicationParentCategoryIds(*process, *categorizer), ElementsAre(games.id, leisure.id, school.id));
    EXPECT_TRUE(MatchCategoryNested(school.id, chess));
    EXPECT_FALSE(MatchCategoryNested(chess.id, chess));
}

TEST_F(ProcessInfo, LockedSessionsAreNotActive) {
    auto& sessions = host.Get<host::Sessions>();
    for (int i = 0; i < 3; ++i) sessions.LogOn(mia);
    sessions.Lock(2);
    EXPECT_THAT(GetActiveSessions(sessions), ElementsAre(1, 3));
}

}  // namespace
}  // namespace wd::helpers
