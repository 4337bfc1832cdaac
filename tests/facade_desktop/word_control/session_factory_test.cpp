#include "api/key_word_service.h"
#include "tests/facade_desktop/word_control/word_controls_test.h"
#include "tests/support/heap_peak.h"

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

/// Counts what it is told.
template <class Interface, class Record>
struct CountingSink : host::Service<Interface> {
    qor::ResultCode OnKeyWordFound(const UserId*, const Record*) override { return ++reports, Ok; }
    size_t reports = 0;
};

/// A session of each control over one word, fed as their filters feed them: a chunk at a time, and personal data is
/// asked for its words after each.
class WordSessionCost : public tests::WordControlsTest {
protected:
    struct Cost {
        size_t keyWordReports = 0;
        size_t personalInfoReports = 0;
        size_t aliases = 0;
        size_t bytes = 0;  ///< The most that was held at once.
    };

    Cost CostOf(const std::string& word, const std::string& chunk, size_t chunks) {
        using namespace key_word_control;
        const qor::WString wide = qor::text::NarrowToWide(word);
        const UserId user = u"S-1";
        const KeyWordSettings keyWords = {{user, false, {wide}}};
        const PersonalInfoSettings personalInfo = {{user, false, {{wide, u"alias"}}}};
        const auto keyWordControl = qor::Fetch(*host.locator.Create<IKeyWordControlProvider>(0x673143d5),
                                               &IKeyWordControlProvider::CreateKeyWordControl, &keyWords, &keyWordSink);
        const auto personalInfoControl =
            qor::Fetch(*host.locator.Create<IPersonalInfoControlProvider>(0x92d06206),
                       &IPersonalInfoControlProvider::CreatePersonalInfoControl, &personalInfo, &personalInfoSink);
        const std::string url = "http://a.example/" + word;
        const KeyWordSessionParams keyWordParams{.url = url.c_str()};
        const PersonalInfoSessionParams personalInfoParams{.url = url.c_str()};

        keyWordSink.reports = personalInfoSink.reports = 0;
        Cost cost;
        const tests::HeapPeak peak;
        const auto keyWordSession =
            qor::Fetch(*keyWordControl, &IKeyWordControlSessionFactory::CreateSession, &user, &keyWordParams);
        const auto personalInfoSession = qor::Fetch(
            *personalInfoControl, &IPersonalInfoControlSessionFactory::CreateSession, &user, &personalInfoParams);
        const auto bytes = qor::ByteRange::Of(chunk);
        for (size_t i = 0; i < chunks; ++i) {
            EXPECT_EQ(keyWordSession->CheckData(&bytes), Ok);
            EXPECT_EQ(personalInfoSession->CheckData(&bytes), Ok);
            cost.aliases = qor::Fetch(*personalInfoSession, &IPersonalInfoControlSession::GetFoundWords).size();
        }
        cost.bytes = peak.Bytes();
        cost.keyWordReports = keyWordSink.reports;
        cost.personalInfoReports = personalInfoSink.reports;
        return cost;
    }

    CountingSink<key_word_control::IKeyWordControlEventsSink, key_word_control::KeyWordEventRecord> keyWordSink;
    CountingSink<IPersonalInfoControlEventsSink, PersonalInfoEventRecord> personalInfoSink;
};

TEST_F(WordSessionCost, ABodyThatRepeatsAWordReportsItABoundedNumberOfTimesAtABoundedCost) {
    constexpr size_t Most = services::key_word_control::IKeyWordControlSession::MostRecordsOfAWord;
    std::string often;
    for (int i = 0; i < 500; ++i) often += "vodka ";
    const struct {
        const char* name;
        std::string word, chunk;
    } cases[] = {
        {"a short word over and over", "vodka", often},
        {"a long word over a longer body of its letter", std::string(300, 'a'), std::string(2000, 'a')},
    };
    for (const auto& [name, word, chunk] : cases) {
        SCOPED_TRACE(name);
        const Cost once = CostOf(word, chunk, 8), twice = CostOf(word, chunk, 16);
        for (const Cost& cost : {once, twice}) {
            EXPECT_EQ(cost.keyWordReports, Most);
            EXPECT_EQ(cost.personalInfoReports, Most);
            EXPECT_EQ(cost.aliases, Most);
        }
        EXPECT_LE(twice.bytes, once.bytes);
        if (tests::HeapPeak::IsAvailable()) {
            EXPECT_GT(once.bytes, chunk.size());  // at least a chunk's text was seen
        }
    }
}

}  // namespace
}  // namespace wd::personal_info_control
