#include "tests/facade_desktop/word_control/word_controls_test.h"

namespace wd::personal_info_control {
namespace {

using namespace qor::result;
using testing::ElementsAre;
using testing::IsEmpty;

/// Without a sink.
class WordSessionFactory : public tests::WordControlsTest {
protected:
    qor::objptr_t<IPersonalInfoControlSessionFactory> Create(const PersonalInfoSettings& users) {
        return qor::Fetch(*host.locator.Create<IPersonalInfoControlProvider>(0x92d06206),
                          &IPersonalInfoControlProvider::CreatePersonalInfoControl, &users, nullptr);
    }

    static qor::objptr_t<IPersonalInfoControlSession> Open(IPersonalInfoControlSessionFactory& control,
                                                           const UserId& user) {
        const PersonalInfoSessionParams params{.url = "http://a.example/one"};
        return qor::Fetch(control, &IPersonalInfoControlSessionFactory::CreateSession, &user, &params);
    }

    static qor::Vector<qor::WString> Found(const qor::objptr_t<IPersonalInfoControlSession>& session) {
        const auto body = qor::ByteRange::Of("two three");
        qor::CheckResult(session->CheckData(&body));
        return qor::Fetch(*session, &IPersonalInfoControlSession::GetFoundWords);
    }

    const PersonalInfoWord one{u"one", u"1"}, two{u"two", u"2"}, three{u"three", u"3"};
};

TEST_F(WordSessionFactory, AUserHasTheWordsOfTheFirstRecordWithExactlyThatId) {
    const auto control = Create({{u"S-1", false, {two, one}}, {u"S-1", false, {three}}, {u"S-2"}});
    EXPECT_THAT(Found(Open(*control, u"S-1")), ElementsAre(u"1", u"2"));
    EXPECT_THAT(Found(Open(*control, u"s-1")), IsEmpty());
    EXPECT_THAT(Found(Open(*control, u"S-2")), IsEmpty());
}

TEST_F(WordSessionFactory, SettingsChangeAsAWholeAndOnlyForLaterSessions) {
    const PersonalInfoSettings repeated = {{u"S-1", false, {three}}, {u"S-2", false, {one, {u"ONE"}}}};
    EXPECT_EQ(tests::ResultOf([&] { Create(repeated); }), UnknownException);

    const auto control = Create({{u"S-1", false, {two}}});
    const auto manager = qor::query_interface_cast<IPersonalInfoControlManager>(control);
    EXPECT_EQ(manager->SetSettings(&repeated), UnknownException);
    const auto earlier = Open(*control, u"S-1");

    const PersonalInfoSettings nobody;
    EXPECT_EQ(manager->SetSettings(&nobody), Ok);
    EXPECT_THAT(Found(earlier), ElementsAre(u"2"));
    EXPECT_THAT(Found(Open(*control, u"S-1")), IsEmpty());
}

TEST_F(WordSessionFactory, KeyWordControlNeedsNoSink) {
    using namespace wd::key_word_control;
    const KeyWordSettings users = {{mia.id, false, {u"example"}}};
    const auto control = qor::Fetch(*host.locator.Create<IKeyWordControlProvider>(0x673143d5),
                                    &IKeyWordControlProvider::CreateKeyWordControl, &users, nullptr);
    const KeyWordSessionParams params{.url = "http://a.example/"};
    qor::objptr_t<IKeyWordControlSession> session;
    EXPECT_EQ(control->CreateSession(&mia.id, &params, session.put()), Ok);
}

TEST_F(WordSessionFactory, AFailedAllocationLeaksNothingAndIsNeverSilent) {
    for (size_t failing = 1;; ++failing) {
        const size_t before = host.allocator.Requests();
        host.allocator.FailRequest(failing);
        std::string outcome;
        const qor::ResultCode result = tests::ResultOf([&] {
            controls.OnStart(settings);
            outcome = Post({"Müller"});
        });
        controls.OnStop();
        ASSERT_TRUE(host.IsModuleIdle()) << failing;
        const bool traced = !host.tracer.Take().empty();
        EXPECT_TRUE(outcome.starts_with("block page") || result == OutOfMemory || traced) << failing;
        if (host.allocator.Requests() - before < failing) break;
    }
}

}  // namespace
}  // namespace wd::personal_info_control
