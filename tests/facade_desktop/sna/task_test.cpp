#include "facade_desktop/parental_control_task/context/context_converters/social_network_control.h"
#include "facade_desktop/parental_control_task/social_network_control/report_senders.h"
#include "facade_desktop/parental_control_task/social_network_control/settings_converter.h"
#include "host/social_networks/social_networks.h"
#include "host/task/records.h"
#include "tests/support/scenario_test.h"

namespace {

using namespace wd::parental_control;
using namespace wd::parental_control::social_network_control;
using namespace wd::services::social_network_control;
using namespace std::chrono_literals;
using namespace qor::result;
using qor::datetime::DateTime;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using enum Protocol;

class SocialNetworkTask : public tests::ScenarioTest {
protected:
    SocialNetworkTask() {
        Configure(
            R"({"personalInfoInTraces": true, "settings": {"socialNetworkLimits": {"users": 2, "emails": 3, "reports": 4, "chains": 5}},
                      "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001",
                                        "personalInfo": {"enabled": false, "data": {"phone": "555-1234"}},
                                        "socialNetworks": {"blackList": "eve", "forbidPersonalInfo": true}},
                                "ben": {"sid": "S-1-5-21-1-2-3-1002"}}})");
    }

    void Control(const std::string& user, const std::string& block) {
        ASSERT_EQ(product.Change(Parse(R"({"users": {")" + user + R"(": {"socialNetworks": )" + block + "}}}")), Ok);
    }

    std::vector<qor::WString> StoredAccounts() {
        std::vector<qor::WString> ids;
        const TaskContext context = records.StoredContext();
        for (const auto& user : context.socialNetworkContext) {
            for (const auto& account : user.users) ids.push_back(account.userId);
        }
        return ids;
    }

    auto Registrations() {
        auto all = *pipeline.Registered();
        std::erase_if(all.requests, [](const auto& entry) { return entry.info.filterId != 0x7acc129d; });
        std::erase_if(all.responses, [](const auto& entry) { return entry.info.filterId != 0xeec61325; });
        return all;
    }

    host::SocialNetworks& site = host.Get<host::SocialNetworks>();
    host::Records& records = host.Get<host::Records>();
    const std::string post = "post|network=facebook|page=im|to0=amy|body=";
};

TEST_F(SocialNetworkTask, KeepsPersonalDataFromLeaving) {
    ASSERT_EQ(product.Start(), Ok);
    EXPECT_EQ(site.Post(User("mia"), {post + "call 555-1234"}), post);
    EXPECT_EQ(site.Post(User("mia"), {post + "my phone"}), post + "my phone");
    const std::string from = "view|network=facebook|page=im|direction=in|from=";
    EXPECT_EQ(site.View(User("mia"), {from + "amy|body=555-1234\n" + from + "e", "ve|body=hi"}),
              from + "amy|body=555-1234\n" + from + "eve|body=");
    EXPECT_EQ(site.View(User("mia"), {"<p>", "\n" + from + "eve|body=hi"}), "<p>\n" + from + "eve|body=hi");
    EXPECT_THAT(Errors(), IsEmpty());
}

// A message that cannot be judged does not leave; that of a user who is not controlled is not judged.
TEST_F(SocialNetworkTask, LetsNothingThroughThatItCannotJudge) {
    ASSERT_EQ(product.Start(), Ok);
    host.clock.FailWith(NotReady);
    const host::Request sent = host::SocialNetworks::PostRequest({post + "hi"});
    EXPECT_EQ(pipeline.Send(User("mia"), sent).outcome, host::Exchange::Outcome::Refused);
    EXPECT_EQ(pipeline.Send(User("ben"), sent).request.Body(), post + "hi");
    host.clock.FailWith(Ok);
}

// The engine serves mia's control alone: what it cannot do refuses her messages, and ben's go on as they are. A line
// of a network that the control does not know is no failure; one that it cannot read may hide a forbidden message.
TEST_F(SocialNetworkTask, RefusesOnlyTheMessagesOfAControlledUserThatItCannotJudge) {
    ASSERT_EQ(product.Start(), Ok);
    const std::string unread = "post|nevwork=facebook|page=im|from=eve|body=a";
    const std::string unknown = "post|network=othernet|page=im|to0=amy|body=hi";
    const auto outcome = [&](const std::string& user, const std::string& line) {
        const host::Exchange posted = pipeline.Send(User(user), host::SocialNetworks::PostRequest({line}));
        const host::Exchange viewed = pipeline.Send(User(user), host::Request::Get(host::SocialNetworks::Site),
                                                    host::Response::Of(host::AnalysisEngine::ContentType, {line}));
        EXPECT_EQ(posted.outcome, viewed.outcome) << user << " " << line;
        const bool isAsItIs = posted.request.Body() == line && viewed.response.Body() == line;
        return posted.outcome == host::Exchange::Outcome::Refused ? "refused" : isAsItIs ? "as it is" : "changed";
    };
    EXPECT_STREQ(outcome("mia", unknown), "as it is");
    EXPECT_STREQ(outcome("mia", "post|network=othernet|page=im|to0=eve|body=hi"), "changed") << "eve is on any network";
    EXPECT_STREQ(outcome("mia", unread), "refused");
    EXPECT_STREQ(outcome("ben", unknown), "as it is");
    EXPECT_STREQ(outcome("ben", unread), "as it is");
    for (const qor::ResultCode answer : {NotReady, AccessDenied}) {
        site.engine.FailWith(answer);
        EXPECT_STREQ(outcome("mia", post + "hi"), "refused") << answer;
        EXPECT_STREQ(outcome("ben", post + "hi"), "as it is") << answer;
        site.engine.FailWith(Ok);
    }
}

TEST_F(SocialNetworkTask, ReportsAPostOnceEvenAcrossACrash) {
    host.tracer.SetLevel(qor::TraceLevel::Progress);
    ASSERT_EQ(product.Start(), Ok);
    site.Post(User("mia"), {post + "hi"});
    site.Post(User("mia"), {post + "hi"});
    host.clock.Advance(60s);
    product.Crash();
    ASSERT_EQ(product.Start(), Ok);
    site.Post(User("mia"), {post + "hi"});
    const auto traces = host.tracer.Texts(qor::TraceLevel::Progress);
    EXPECT_THAT(traces, testing::Contains(testing::StartsWith("Social network message verdict")).Times(3));
    EXPECT_THAT(traces, testing::Contains(testing::StartsWith("Social network report Message")).Times(1));
}

TEST_F(SocialNetworkTask, KeepsContactsWhileNobodyIsControlled) {
    ASSERT_EQ(product.Start(), Ok);
    for (const std::string id : {"a", "b", "a", "c"}) Play(R"({"user": "mia", "viewProfile": ")" + id + "\"}");
    Control("mia", "null");
    EXPECT_THAT(Registrations().requests, IsEmpty());
    EXPECT_THAT(Registrations().responses, IsEmpty());
    host.clock.Advance(60s);
    EXPECT_THAT(StoredAccounts(), ElementsAre(u"a", u"c"));

    Play(R"({"product": "restart"})");
    host.clock.Advance(60s);
    EXPECT_THAT(StoredAccounts(), ElementsAre(u"a", u"c"));

    Control("ben", "true");
    EXPECT_THAT(Registrations().responses, SizeIs(1));
    EXPECT_EQ(product.Stop(), Ok);
    EXPECT_EQ(product.Stop(), Ok);
    EXPECT_THAT(StoredAccounts(), ElementsAre(u"a", u"c"));
}

TEST_F(SocialNetworkTask, RegistersAgainOnlyWhenOtherUsersAreDecoded) {
    ASSERT_EQ(product.Start(), Ok);
    const auto first = Registrations().requests.at(0);
    EXPECT_EQ(first.info.mode, wd::pipeline::FilterMode{3});
    EXPECT_EQ(first.info.value, 10u);
    Control("mia", R"({"whiteListOnly": true})");
    EXPECT_EQ(Registrations().requests.at(0).cookie, first.cookie);

    // A refusal leaves the old pair, and the next change tries again.
    pipeline.responseRegistration.FailWith(AccessDenied);
    EXPECT_EQ(product.Change(Parse(R"({"users": {"ben": {"socialNetworks": {"blackList": "amy"}}}})")), AccessDenied);
    ASSERT_THAT(Registrations().requests, SizeIs(1));
    EXPECT_EQ(Registrations().requests[0].cookie, first.cookie);
    pipeline.responseRegistration.FailWith(Ok);
    Control("ben", "{}");

    host::Request request = site.PostRequest({post + "hi"});
    request.url = "https://social.example/";
    EXPECT_EQ(pipeline.Send(User("ben"), request).request.Body(), post);
    EXPECT_THAT(Registrations().requests, SizeIs(1));
    EXPECT_THAT(Registrations().responses, SizeIs(1));
}

TEST_F(SocialNetworkTask, LeavesTheStoreAloneAfterAFailedStart) {
    records.StoreContext({.socialNetworkContext = {{.userSid = User("mia").id, .users = {{.userId = u"a"}}}}});
    host.locator.Withhold({wd::sna_engine::IAnalysisEngine::iid});
    EXPECT_TRUE(qor::Failed(product.Start()));
    EXPECT_THAT(Registrations().requests, IsEmpty());
    product.Stop();
    EXPECT_THAT(StoredAccounts(), ElementsAre(u"a"));
}

TEST_F(SocialNetworkTask, ConvertsTheSettingsOfControlledUsers) {
    TaskSettings settings = product.Settings();
    TaskUserSettings& mia = settings.users[0].settings;
    mia.blackListOfUsers = {{5, "\xc3\xa4"}, {2, "t"}};
    mia.whiteListOfUsers = {{1, "f"}};
    mia.contactsCheckingMode = mia.forbidKeywords = true;
    mia.keywords = {{false, u"off"}, {true, u"on"}};
    EXPECT_EQ(ConvertSettings(settings, true),
              (wd::social_network_control::Settings{{User("mia").id,
                                                     {ContactsCheckingMode{1},
                                                      {{Undefined, u"\u00e4"}, {Twitter, u"t"}},
                                                      {{Facebook, u"f"}},
                                                      {u"on"},
                                                      {{u"555-1234", u"phone"}},
                                                      2,
                                                      5,
                                                      4,
                                                      3,
                                                      true}}}));

    mia.forbidKeywords = mia.forbidPersonalInfo = false;
    EXPECT_THAT(ConvertSettings(settings, false)[0].settings.forbiddenKeywords, IsEmpty());
    EXPECT_THAT(ConvertSettings(settings, false)[0].settings.forbiddenPersonalInfo, IsEmpty());
    mia.isEnabled = false;
    EXPECT_THAT(ConvertSettings(settings, false), IsEmpty());
}

class SocialNetworkContextConverters : public tests::HostTest {
protected:
    using Contexts = wd::social_network_control::Contexts;

    Contexts To(const qor::Vector<SocialNetworkUserContext>& stored) {
        return context_converters::ToSocialNetworkControlContext(stored, &host.tracer);
    }

    qor::Vector<SocialNetworkUserContext> From(const Contexts& contexts) {
        return context_converters::FromSocialNetworkControlContext(contexts, &host.tracer);
    }

    const OptionalText n = qor::WString(u"n"), empty = qor::WString();
    const qor::Vector<SocialNetworkUserContext> stored = {
        {u"sid",
         {{1, 2}},
         {{3, u"a", 1, n, empty, {}, uint8_t{0}, 4}, {3, u"b", 2, {}, {}, n, {}, 4}},
         {{5, u"a", 2, u"a@x"}},
         {{6, u"c", n, 2, {u"a", u"b"}}, {7, u"d", {}, 0, {}}}}};
    const Contexts contexts = {
        {u"sid",
         {{{{Twitter, u"a"}, u"a@x", DateTime(5)}},
          {{Facebook, u"a", n, empty, {}, false, DateTime(3), DateTime(4)},
           {Twitter, u"b", {}, {}, n, {}, DateTime(3), DateTime(4)}},
          {{u"c", n, {{Twitter, u"a"}, {Twitter, u"b"}}, DateTime(6)}, {u"d", {}, {}, DateTime(7)}},
          {{2, DateTime(1)}}}}};
};

TEST_F(SocialNetworkContextConverters, MapEveryFieldThereAndBack) {
    EXPECT_EQ(To(stored), contexts);
    EXPECT_EQ(From(contexts), stored);
    EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Warning), IsEmpty());
}

TEST_F(SocialNetworkContextConverters, LeaveOutEachEntryThatCannotBeConverted) {
    const struct {
        const char* damage;
        std::function<void(qor::Vector<SocialNetworkUserContext>&)> toStored;
        std::function<void(Contexts&)> toContexts;
        std::function<void(Contexts&)> lost;
    } cases[] = {
        {"a user without an id",
         [](auto& users) {
             const SocialNetworkUserContext withoutId;
             users.insert(users.begin(), &withoutId, &withoutId + 1);
         },
         [](auto& users) { users.emplace_back(); }, [](auto&) {}},
        {"an account of an unknown network", [](auto& users) { users[0].users[1].kind = 3; },
         [](auto& users) { users[0].context.users[1].protocol = Protocol(3); },
         [](auto& users) { users[0].context.users.erase(users[0].context.users.begin() + 1); }},
        {"an e-mail address of an unknown network", [](auto& users) { users[0].contacts[0].kind = 7; },
         [](auto& users) { users[0].context.emails[0].contactId.protocol = Protocol(7); },
         [](auto& users) { users[0].context.emails.clear(); }},
        {"a conversation of an unknown network", [](auto& users) { users[0].messageChains[0].kind = UINT32_MAX; },
         [](auto& users) { users[0].context.messageChains[0].participants[0].protocol = Protocol(3); },
         [](auto& users) { users[0].context.messageChains.erase(users[0].context.messageChains.begin()); }},
    };
    for (const auto& [damage, toStored, toContexts, lost] : cases) {
        auto damagedStored = stored;
        toStored(damagedStored);
        auto expected = contexts;
        lost(expected);
        EXPECT_EQ(To(damagedStored), expected) << damage;

        auto damagedContexts = contexts;
        toContexts(damagedContexts);
        EXPECT_EQ(To(From(damagedContexts)), expected) << damage;

        const auto skipped = testing::HasSubstr(" Skipped an entry that cannot be converted: ");
        EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Warning), ElementsAre(skipped, skipped)) << damage;
        host.tracer.Take();
    }
}

using TaskReportSenders = tests::HostTest;

TEST_F(TaskReportSenders, SpeakTheProductsTerms) {
    using Text = const std::u16string&;
    struct Receiver : MessageChecker::Reporting,
                      Keywords::KeywordsCheckReporting,
                      Keywords::PersonalInfoCheckReporting {
        MOCK_METHOD(void, ReportMessage, (const SocialNetworkReportRecord&, bool, uint32_t, Text, Text));
        MOCK_METHOD(void, ReportKeyword, (uint32_t, Text, Text, Network, Text, bool));
        MOCK_METHOD(void, ReportPersonalInfo, (uint32_t, Text, Text, Text, Network, Text));
    };
    const auto receiver = std::make_shared<testing::StrictMock<Receiver>>();
    const auto is = [](const char16_t* text) { return testing::Eq(std::u16string(text)); };
    EXPECT_CALL(*receiver,
                ReportMessage(SocialNetworkReportRecord{10, u"sid", u"id", u"name", u"s", u"b", Network{13}, false},
                              true, 5, is(u"p"), is(u"k")));
    EXPECT_CALL(*receiver, ReportKeyword(4294967295, is(u"sid"), is(u"word"), Network{12}, is(u"name"), true));
    EXPECT_CALL(*receiver,
                ReportPersonalInfo(4294967295, is(u"sid"), is(u"word"), is(u"alias"), Network{12}, is(u"name")));

    const auto messages = qor::CreateSimpleObject<MessageCheckReportSender>(locator, receiver);
    MessageCheckReport message{u"sid",
                               DateTime::FromUnixSeconds(10),
                               MessageDirection::Unknown,
                               {Twitter, u"id"},
                               u"name",
                               u"s",
                               u"b",
                               true,
                               ReportBlockReason{5},
                               u"p",
                               u"k"};
    EXPECT_EQ(messages->Send(message), Ok);
    message.blockReason = ReportBlockReason{6};
    EXPECT_EQ(messages->Send(message), UnknownException);
    EXPECT_EQ(messages->Send({}), Ok) << "a network that the product has no code for is not reported";

    const KeywordsCheckReport word{
        u"sid", DateTime::FromUnixSeconds(-1), MessageDirection::In, {Facebook, u"id"}, u"name", u"word", u"alias"};
    EXPECT_EQ(qor::CreateSimpleObject<KeywordReportSender>(locator, receiver)->Send(word), Ok);
    EXPECT_EQ(qor::CreateSimpleObject<PersonalInfoReportSender>(locator, receiver)->Send(word), Ok);
}

}  // namespace
