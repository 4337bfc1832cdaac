#include "api/social_network_control/service.h"
#include "services/sna/sn_control/report_key.h"
#include "tests/services/sna/report_recorder.h"
#include "tests/support/host_test.h"

namespace {

using namespace wd::services::social_network_control;
using namespace std::chrono_literals;
using namespace qor::result;
using qor::datetime::DateTime;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using Texts = std::vector<std::string>;
using enum MessageDirection;
using enum MessageVerdict;
using enum Protocol;

std::string Narrow(const qor::WString& text) {
    return qor::text::WideToStdString(text);
}

EventPropertyRecord Person(const char16_t* id) {
    return {Facebook, qor::WString(id)};
}

qor::Vector<EventPropertyRecord> People(std::initializer_list<const char16_t*> ids) {
    qor::Vector<EventPropertyRecord> people;
    for (const char16_t* id : ids) people.push_back(Person(id));
    return people;
}

MessageRecord Post(std::initializer_list<const char16_t*> to, const char16_t* body = u"hi") {
    return {.messageEventType = MessageEventType::MsgPost,
            .protocol = Facebook,
            .participants = People(to),
            .body = qor::WString(body)};
}

MessageRecord Received(const EventPropertyRecord& sender, const char16_t* body = u"hi") {
    return {.protocol = sender.protocol, .direction = In, .sender = sender, .body = qor::WString(body)};
}

class SocialNetworkService : public tests::HostTest {
protected:
    using Service = ISocialNetworkControlService;
    using WordSearch = wd::services::key_word_control::IKeyWordControlSessionFactory;

    qor::ResultCode Create(const SocialNetworkContext& context = {}, const wd::UserId& user = u"S-1-5-1") {
        return host.locator.Create<ISocialNetworkControlServiceFactory>(wd::class_id::SocialNetworkServiceFactory)
            ->Create(settings, context, services, user, service.put());
    }

    auto Analyzer() { return qor::Fetch(*service, &Service::GetEventsAnalyzer); }
    auto Manager() { return qor::Fetch(*service, &Service::GetManager); }
    auto Context() { return qor::Fetch(*Manager(), &ISocialNetworkControlServiceManager::GetContext); }

    MessageVerdict Judge(const MessageRecord& message) {
        return qor::Fetch(*Analyzer(), &ISocialNetworkEventsAnalyzer::AnalyzeMessage, message);
    }

    void Meet(const EventPropertyRecord& person) { ASSERT_EQ(Analyzer()->AnalyzeProfile(person), Ok); }

    /// "amy:1", for each message report since the last call: the best name and the block reason.
    Texts Reported() {
        Texts texts;
        for (const auto& report : messages.Take()) {
            texts.push_back(Narrow(report.bestContactName) + ":" + std::to_string(int(report.blockReason)));
        }
        return texts;
    }

    Texts ContactNames() {
        Texts names;
        for (const auto& contact : qor::Fetch(*qor::Fetch(*service, &Service::GetContacts), &IContacts::GetContacts)) {
            names.push_back(Narrow(contact.email));
        }
        return names;
    }

    struct Listener : host::Service<IContactEvents> {
        qor::ResultCode OnContactsChanged() override { return ++calls, AccessDenied; }
        int calls = 0;
    } listener;

    tests::ReportRecorder<MessageCheckReport> messages;
    tests::ReportRecorder<KeywordsCheckReport> keywords, personalInfo;
    RequiredServices services{&host.clock,
                              host.locator.Create<WordSearch>(wd::class_id::KeyWordSessionFactory),
                              host.locator.Create<WordSearch>(wd::class_id::KeyWordSessionFactory),
                              &messages,
                              &keywords,
                              &personalInfo};
    SocialNetworkControlSettings settings{.maximumNumberOfUsersInDictionary = 100,
                                          .maximumNumberOfMessageChainsInDictionary = 100,
                                          .maximumNumberOfSentReportsInDictionary = 100,
                                          .maximumNumberOfEmailsInDictionary = 100};
    qor::objptr_t<Service> service;
};

TEST_F(SocialNetworkService, RefusesWhatItCannotWorkWith) {
    EXPECT_EQ(Create({}, u""), InvalidArgument);
    ASSERT_EQ(Create(), Ok);
    EXPECT_EQ(service->GetContacts(nullptr), InvalidArgument);
    EXPECT_TRUE(host.tracer.Mentions("(contacts != 0),(bool) failed: result = 0"));
    EXPECT_EQ(Analyzer()->AnalyzeProfile(Person(u"")), InvalidArgument);
    EXPECT_EQ(Judge({}), Allow) << "a message of no network that the service knows is judged as any other";

    services.keywordsSessionFactory = services.personalInfoSessionFactory;
    EXPECT_EQ(Create(), InvalidArgument);
}

TEST_F(SocialNetworkService, JudgesContactsByModeNetworkAndExactId) {
    settings.blackListOfUsers = {{Undefined, u"eve"}, {Twitter, u"tom"}, {Facebook, u"both"}};
    settings.whiteListOfUsers = {{Facebook, u"amy"}, {Facebook, u"both"}};
    settings.maximumNumberOfSentReportsInDictionary = 0;
    ASSERT_EQ(Create(), Ok);

    const struct {
        int mode;
        MessageRecord message;
        MessageVerdict verdict;
        Texts reports;
    } cases[] = {
        {0, Post({u"eve", u"amy", u"bob", u"amy"}), Block, {"amy:1", "bob:3", "eve:2"}},
        {1, Post({u"amy", u"bob", u"eve"}), Block, {"amy:1", "bob:4", "eve:2"}},
        {0, Post({u"Eve", u"tom"}), Allow, {"Eve:0", "tom:0"}},
        {0, Received({Twitter, qor::WString(u"tom")}), Block, {"tom:2"}},
        {1, Post({u"both"}), Block, {"both:2"}},
        {1, Post({u"amy"}), Allow, {"amy:0"}},
        {1, Post({}), Allow, {}},
        {5, Post({u"eve"}), Allow, {"eve:0"}},
    };
    for (const auto& [mode, message, verdict, reports] : cases) {
        settings.contactsCheckingMode = ContactsCheckingMode(mode);
        ASSERT_EQ(Manager()->SetSettings(settings), Ok);
        EXPECT_EQ(Judge(message), verdict) << testing::PrintToString(reports);
        EXPECT_EQ(Reported(), reports);
    }
}

TEST_F(SocialNetworkService, ReportsWordsAndBlocksOnlyPersonalDataThatLeaves) {
    settings.forbiddenKeywords = {u"x1", u"y2", u"X1"};
    settings.forbiddenPersonalInfo = {
        {u"555-1234", u"phone"}, {u"Main Street 5", u"address"}, {u"MAIN street 5", u"again"}};
    settings.blackListOfUsers = {{Facebook, u"eve"}};
    ASSERT_EQ(Create(), Ok);
    ASSERT_EQ(Manager()->SetSettings(settings), Ok);

    MessageRecord post = Post({u"a", u"b"}, u"y2 at main street 5");
    post.subject = qor::WString(u"x1 555-1234 ");
    EXPECT_EQ(Judge(post), Block);
    const DateTime now = host.clock.Now();
    ASSERT_THAT(messages.reports, SizeIs(2));
    EXPECT_EQ(messages.Take()[1], (MessageCheckReport{u"S-1-5-1",
                                                      now,
                                                      Out,
                                                      {Facebook, u"b"},
                                                      u"b",
                                                      *post.subject,
                                                      *post.body,
                                                      true,
                                                      ReportBlockReason{5},
                                                      u"<555-1234;phone>, <Main Street 5;address>",
                                                      u"x1, y2"}));
    const auto word = [&](const char16_t* contact, const char16_t* text, const char16_t* alias) {
        return KeywordsCheckReport{u"S-1-5-1", now, Out, {Facebook, contact}, contact, text, alias};
    };
    EXPECT_THAT(keywords.Take(), ElementsAre(word(u"a", u"x1", u""), word(u"b", u"x1", u""), word(u"a", u"y2", u""),
                                             word(u"b", u"y2", u"")));
    EXPECT_THAT(personalInfo.Take(),
                ElementsAre(word(u"a", u"555-1234", u"phone"), word(u"b", u"555-1234", u"phone"),
                            word(u"a", u"Main Street 5", u"address"), word(u"b", u"Main Street 5", u"address")));

    EXPECT_EQ(Judge(Post({u"a"}, u"x1")), Allow);
    EXPECT_EQ(Judge(Received(Person(u"a"), u"555-1234")), Allow);
    EXPECT_EQ(Judge({.protocol = Facebook, .body = qor::WString(u"555-1234")}), Block);
    EXPECT_EQ(Judge(Post({u"eve"}, u"555-1234")), Block);
    EXPECT_THAT(Reported(), ElementsAre("a:0", "a:0", "eve:2"));
}

TEST_F(SocialNetworkService, IsNotCreatedWhenItsWordsAreRefused) {
    struct Refusing : host::Service<WordSearch, wd::services::key_word_control::IKeyWordControlManager> {
        qor::ResultCode CreateSession(const qor::WString&,
                                      wd::services::key_word_control::IKeyWordControlSession**) override {
            return Unexpected;
        }
        qor::ResultCode SetSettings(const wd::services::key_word_control::KeyWordControlSettings&) override {
            return OutOfMemory;
        }
    } refusing;
    services.keywordsSessionFactory = &refusing;
    EXPECT_EQ(Create(), OutOfMemory);
    services = {};
}

TEST_F(SocialNetworkService, DeducesWhoIsWho) {
    const OptionalText me = qor::WString(u"me");
    const struct {
        MessageRecord message;
        MessageDirection direction;
        Texts contacts;
    } cases[] = {
        {{.currentUserSocialNetworkId = me, .sender = Person(u"me"), .participants = People({u"me", u"a"})},
         Out,
         {"a:0"}},
        {{.currentUserSocialNetworkId = me,
          .sender = Person(u"a"),
          .recipients = People({u"me"}),
          .participants = People({u"b"})},
         In,
         {"a:0"}},
        {{.direction = In, .currentUserSocialNetworkId = me, .participants = People({u"me", u"a"})}, In, {"a:0"}},
        {{.direction = In, .participants = People({u"old", u"a", u"b"})}, In, {"a:0", "b:0"}},
        {{.sender = Person(u"a"), .recipients = People({u"c"}), .participants = People({u"a", u"b", u"old"})},
         Unknown,
         {"a:0", "b:0", "c:0"}},
        // Somebody on the other side counts, although the account was once the user's own.
        {{.direction = In, .sender = Person(u"old")}, In, {"old:0"}},
        {{.direction = Out, .currentUserSocialNetworkId = me, .participants = People({u"me", u"old"})}, Out, {"old:0"}},
        {{.direction = Out, .sender = Person(u"me"), .participants = People({u"me", u"a"})}, Out, {"a:0"}},
        {{.direction = MessageDirection{3}, .participants = People({u"a"})}, Unknown, {}},
    };
    for (auto [message, direction, contacts] : cases) {
        SCOPED_TRACE(testing::PrintToString(contacts));
        ASSERT_EQ(Create({.users = {{.protocol = Facebook, .id = u"old", .ownAccount = true}}}), Ok);
        message.protocol = Facebook;
        Judge(message);
        for (const auto& report : messages.reports) EXPECT_EQ(report.direction, direction);
        EXPECT_EQ(Reported(), contacts);
        EXPECT_THAT(ContactNames(), testing::Each(testing::AnyOf("a", "b", "c")));
    }
}

TEST_F(SocialNetworkService, CompletesMessagesFromTheirConversation) {
    settings.maximumNumberOfUsersInDictionary = 1;  // so that "a" is evicted, and comes back as another object
    ASSERT_EQ(Create(), Ok);
    const auto inChain = [&](MessageRecord message, const char16_t* chain, OptionalText subject = {}) {
        message.messageChainId = qor::WString(chain);
        message.subject = subject;
        Judge(message);
    };
    inChain(Post({u"a"}), u"c1", qor::WString(u"party"));
    inChain(Post({u"b"}), u"c1");
    inChain(Post({u"a"}), u"c1");
    inChain(Post({u"z"}), u"");
    messages.Take();

    inChain(Post({}, u"all"), u"c1");
    ASSERT_THAT(messages.reports, SizeIs(2));
    EXPECT_EQ(messages.reports[1].subject, u"party");
    inChain(Post({}, u"nobody"), u"");
    EXPECT_THAT(Reported(), ElementsAre("a:0", "b:0"));
    EXPECT_THAT(Context().messageChains[0].participants, SizeIs(2));
}

TEST_F(SocialNetworkService, KnowsPeopleByAddressWithinTheirNetwork) {
    ASSERT_EQ(Create(), Ok);
    const OptionalText url = qor::WString(u"/p"), mail = qor::WString(u"a@x"), none = qor::WString();
    Meet({.protocol = Twitter, .socialNetworkId = qor::WString(u"t"), .profileUrl = url});
    Meet({.protocol = Facebook, .socialNetworkId = qor::WString(u"stranger"), .email = none});
    Meet({.protocol = Facebook,
          .socialNetworkId = qor::WString(u"a"),
          .nickname = qor::WString(u"Al"),
          .profileUrl = url});

    Judge(
        Received({.protocol = Facebook, .fullName = qor::WString(u"Nobody"), .profileUrl = none, .email = none}, u"1"));
    Judge(Received({.protocol = Facebook, .profileUrl = url, .email = mail}, u"2"));
    Meet({.protocol = Facebook, .socialNetworkId = qor::WString(u"b"), .email = mail});
    Judge(Received({.protocol = Facebook, .fullName = qor::WString(u"Alf"), .email = mail}, u"3"));
    Judge(Received({.protocol = Facebook, .fullName = none, .email = mail}, u"4"));
    Judge(Received({.protocol = Twitter, .email = mail}, u"5"));

    EXPECT_THAT(Reported(), ElementsAre("Al:0", "Alf:0", "Al:0"));
    EXPECT_THAT(ContactNames(), ElementsAre("Al", "b", "stranger", "t"));
    EXPECT_THAT(Context().emails, SizeIs(1));
}

TEST_F(SocialNetworkService, EvictsTheLeastRecentlyUsedAndSaysSo) {
    settings.maximumNumberOfUsersInDictionary = 2;
    ASSERT_EQ(Create(), Ok);
    qor::Fetch(*service, &Service::GetContactEventsSubscription)->Subscribe(&listener);
    const OptionalText mail = qor::WString(u"b@x");
    Meet(Person(u"a"));
    Meet({.protocol = Facebook, .socialNetworkId = qor::WString(u"b"), .email = mail});
    Meet(Person(u"a"));
    Meet(Person(u"c"));
    EXPECT_THAT(ContactNames(), ElementsAre("a", "c"));
    EXPECT_EQ(listener.calls, 3);

    // The evicted account lives on under its address, and may still change.
    Judge(Received({.protocol = Facebook, .nickname = qor::WString(u"Bea"), .email = mail}));
    EXPECT_THAT(Reported(), ElementsAre("Bea:0"));
    EXPECT_EQ(listener.calls, 4);

    settings.maximumNumberOfUsersInDictionary = 1;
    ASSERT_EQ(Manager()->SetSettings(settings), Ok);
    EXPECT_THAT(ContactNames(), ElementsAre("c"));
    Meet(Person(u"c"));
    EXPECT_EQ(listener.calls, 5);
}

TEST_F(SocialNetworkService, LoadsWhatFitsAndWhatIsKnown) {
    const auto user = [](const char16_t* id, uint64_t time, OptionalText nickname = {}) {
        return UserRecord{.protocol = Facebook,
                          .id = id,
                          .nickname = nickname,
                          .lastAccessTime = DateTime(time),
                          .creationTime = DateTime(1)};
    };
    const ContactId a{Facebook, u"a"}, old{Facebook, u"old"};
    SocialNetworkContext saved{
        .emails = {{a, u"a@x", DateTime(4)}, {old, u"old@x", DateTime(4)}},
        .users = {user(u"b", 7), user(u"old", 5), user(u"a", 6), user(u"b", 9, qor::WString(u"twin"))},
        .messageChains = {{u"c", qor::WString(u"s"), {old, a}, DateTime(3)}},
        .sentReports = {{9, DateTime(3)}, {5, DateTime(1)}, {2, DateTime(2)}}};
    settings.maximumNumberOfUsersInDictionary = settings.maximumNumberOfSentReportsInDictionary = 2;
    ASSERT_EQ(Create(saved), Ok);
    EXPECT_EQ(Context(), (SocialNetworkContext{.emails = {saved.emails[0]},
                                               .users = {user(u"a", host.clock.Now().Ticks()), user(u"b", 7)},
                                               .messageChains = {{u"c", qor::WString(u"s"), {a}, DateTime(3)}},
                                               .sentReports = {{2, DateTime(2)}, {9, DateTime(3)}}}));

    saved.emails.push_back({{Facebook, u"b"}, u"a@x"});
    ASSERT_EQ(Create(saved), Ok);
    EXPECT_THAT(Context().emails, ElementsAre(saved.emails[0]));
}

TEST_F(SocialNetworkService, ReportsAMessageOnceAndAWordEachTime) {
    settings.forbiddenKeywords = {u"dice"};
    ASSERT_EQ(Create(), Ok);
    Judge(Post({u"a"}, u"dice dice"));
    host.clock.Advance(1s);
    ASSERT_EQ(Create(Context()), Ok);
    Judge(Post({u"a"}, u"dice dice"));
    EXPECT_THAT(messages.Take(), SizeIs(1));
    EXPECT_THAT(keywords.Take(), SizeIs(2));

    messages.FailWith(AccessDenied);
    EXPECT_EQ(tests::ResultOf([&] { Judge(Post({u"a"}, u"dice")); }), AccessDenied);
    EXPECT_THAT(keywords.reports, IsEmpty());
    EXPECT_EQ(Judge(Post({u"a"}, u"dice")), Allow);
}

TEST_F(SocialNetworkService, AMessageThatRepeatsAWordRecordsItABoundedNumberOfTimes) {
    settings.forbiddenKeywords = {u"dice"};
    settings.forbiddenPersonalInfo = {{u"555-1234", u"phone"}};
    ASSERT_EQ(Create(), Ok);
    const auto listed = [](std::u16string_view item) {
        qor::WString list(item);
        for (uint32_t i = 1; i < wd::services::key_word_control::IKeyWordControlSession::MostRecordsOfAWord; ++i) {
            list.append(u", ").append(item);
        }
        return list;
    };
    for (const size_t times : {100, 200}) {
        qor::WString body;
        for (size_t i = 0; i < times; ++i) body += u"dice 555-1234 ";
        EXPECT_EQ(Judge(Post({u"a"}, body.c_str())), Block);
        const auto reports = messages.Take();
        ASSERT_THAT(reports, SizeIs(1));
        EXPECT_EQ(reports[0].keywordsFound, listed(u"dice")) << times;
        EXPECT_EQ(reports[0].personalInfoFound, listed(u"<555-1234;phone>")) << times;
        host.clock.Advance(1s);
    }
    EXPECT_THAT(keywords.Take(), SizeIs(2));
    EXPECT_THAT(personalInfo.Take(), SizeIs(2));
}

TEST_F(SocialNetworkService, BlocksWhatItCannotReport) {
    settings.blackListOfUsers = {{Facebook, u"eve"}};
    settings.maximumNumberOfUsersInDictionary = 2;
    ASSERT_EQ(Create(), Ok);
    messages.FailWith(AccessDenied);
    EXPECT_EQ(Judge(Post({u"eve"})), Block);
    EXPECT_THAT(Errors(), testing::Not(IsEmpty()));

    messages.FailWith(Ok);
    Meet(Person(u"a"));
    host.clock.FailWith(AccessDenied);
    MessageRecord inChain = Post({u"eve"});
    inChain.messageChainId = qor::WString(u"c");
    EXPECT_EQ(Judge(inChain), Block);

    // Without a clock, too, it is the least recently used who goes.
    Meet(Person(u"b"));
    EXPECT_THAT(ContactNames(), ElementsAre("b", "eve"));
}

TEST_F(SocialNetworkService, TracesPersonalDataOnlyWhenAllowed) {
    host.tracer.SetLevel(qor::TraceLevel::Detail);
    settings.blackListOfUsers = {{Facebook, u"secret1"}, {Twitter, u"b"}};
    settings.forbiddenPersonalInfo = {{u"secret2", u"phone"}};
    const MessageRecord post = Post({u"secret3"}, u"secret2 9012345678901234567890123456789012345");
    ASSERT_EQ(Create(), Ok);
    Judge(post);
    Meet(Person(u"secret4"));
    EXPECT_FALSE(host.tracer.Mentions("secret"));

    settings.canWritePersonalInfoToTraces = true;
    ASSERT_EQ(Create(), Ok);
    Judge(post);
    Meet(Person(u"a"));
    const std::string body = " body=secret2 90123456789012345678901234567890";
    const std::string about =
        "{ userSecurityId=S-1-5-1 direction=Out contactId={id=secret3, protocol=1} bestContactName=secret3";
    const Texts expected = {
        "Social network control settings: { contactsCheckingMode=0 blackListOfUsers=[ {id=secret1, protocol=1}, "
        "{id=b, protocol=2} ] whiteListOfUsers=[] forbiddenKeywords=[] forbiddenPersonalInfo=[ { personalInfo=secret2 "
        "description=phone } ] maximumNumberOfUsersInDictionary=100 maximumNumberOfMessageChainsInDictionary=100 "
        "maximumNumberOfSentReportsInDictionary=100 maximumNumberOfEmailsInDictionary=100 "
        "canWritePersonalInfoToTraces=1 } (userSecurityId=S-1-5-1)",
        "Social network message: { messageTransferType=Unknown messageEventType=MsgPost protocol=Facebook direction=? "
        "recipients=[] participants=[ { protocol=Facebook socialNetworkId=secret3 } ]" +
            body + " } (userSecurityId=S-1-5-1)",
        "Social network report Message: " + about + " subject=" + body +
            " isMessageBlocked=1 blockReason=5 personalInfoFound=<secret2;phone> keywordsFound= }",
        "Social network report Personal Info: " + about + " keyword=secret2 keywordAlias=phone }",
        "Social network message verdict: 1",
        "Social network profile: { profileOwner={ protocol=Facebook socialNetworkId=a } } (userSecurityId=S-1-5-1)"};
    EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Progress), testing::IsSupersetOf(expected));
}

TEST(ReportKey, KeepsItsStoredForm) {
    // From RFC 1321: d41d8cd98f00b204e9800998ecf8427e and 900150983cd24fb0d6963f7d28e17f72.
    EXPECT_EQ(KeyOfBytes(""), 0x04b2008fd98c1dd4u ^ 0x7e42f8ec980980e9u);
    EXPECT_EQ(KeyOfBytes("abc"), 0xb04fd23c98500190u ^ 0x727fe1287d3f96d6u);

    using namespace std::string_view_literals;
    const DateTime time(0x0807060504030201);
    EXPECT_EQ(KeyOf(KeywordsCheckReport{u"sid", time, Out, {Facebook, u"i"}, u"name", u"\u20ac", u"alias"}),
              KeyOfBytes("\2\0\0\0\1\0\0\0\1\2\3\4\5\6\7\10i\0\xac\x20"sv));
    EXPECT_EQ(KeyOf(MessageCheckReport{
                  u"sid", time, In, {Twitter, u"i"}, u"name", u"s", u"t", true, ReportBlockReason{5}, u"p", u"k"}),
              KeyOfBytes("\1\0\0\0\2\0\0\0i\0s\0t\0\1\5\0\0\0p\0k\0"sv));
}

}  // namespace
