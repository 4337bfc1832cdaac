/*
 * Drives the social network control through its interfaces, with one of two engines. The host's
 * engine reads lines such as "post|network=twitter", while the scripted one emits preset texts, so
 * that a test can follow every call. Create builds the facade and fetches the manager, the
 * analyzers and the filter factories from it, so it has to run before Send, Post, View or
 * AllContexts. Exchanges then pass through the filters, and the bodies, reports, traces and
 * contacts show what was done.
 */
#include "api/social_network_control/facade.h"
#include "host/social_networks/social_networks.h"
#include "tests/services/sna/report_recorder.h"
#include "tests/support/host_test.h"

namespace {

using namespace wd::social_network_control;
using namespace wd::pipeline;
using namespace wd::sna_engine;
using namespace qor::result;
using qor::ByteRange;
using qor::ResultCode;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using Texts = std::vector<std::string>;

/// Emits what it is told to, one text for each call, and lets go where the text is "-".
struct ScriptedEngine : host::Service<IAnalysisEngine, IAnalysisContext, IAnalysisSession> {
    ResultCode CreateRequestAnalysis(const HttpRequestDescription& description, IAnalysisContext** out) override {
        requests.push_back(description);
        // The engine hands itself out as context and session, so all analyses share one script and
        // one sink.
        return host::HandOut<IAnalysisContext>(*this, out), Ok;
    }

    ResultCode CreateResponseAnalysis(const HttpResponseDescription&, IAnalysisContext** out) override {
        return host::HandOut<IAnalysisContext>(*this, out), Ok;
    }

    ResultCode GetSession(IAnalysisSession** out) override { return host::HandOut<IAnalysisSession>(*this, out), Ok; }
    ResultCode SetAnalysisEvents(IAnalysisEvents*) override { return Ok; }
    ResultCode SetDataSink(IDataSink* dataSink) override { return sink = dataSink, Ok; }
    ResultCode IsAnalysisNeeded(bool* needed) override { return *needed = true, Ok; }

    // The flag has to be read before ProcessEndOfData removes the text that it depends on. With no
    // text left, at() throws.
    ResultCode ProcessData(const ByteRange*, bool* continueAnalysis) override {
        *continueAnalysis = script.at(0) != "-";
        return ProcessEndOfData();
    }

    ResultCode ProcessEndOfData() override {
        return Serve([&] {
            const auto bytes = ByteRange::Of(script.at(0));
            sink->OnData(&bytes);
            // Comes last because the range given to OnData is made from this very text.
            script.erase(script.begin());
        });
    }

    Texts script;
    std::vector<HttpRequestDescription> requests;
    IDataSink* sink = nullptr;
};

/// Stands between the pipeline and a response filter, and notes the filter's changes instead of making them.
struct ChangeSpy : qor::ResidentObject<IResponseFilterFactory, IResponseFilterSession, IDataModifier> {
    ResultCode CreateFilter(IResponseFilterSession* real, IFilter** out) override {
        // The filter gets the spy as its session; the real one is kept to answer the calls that
        // the spy merely passes on.
        session = real;
        return factory->CreateFilter(this, out);
    }

    ResultCode GetConnection(wd::http::IConnection** out) override { return session->GetConnection(out); }
    ResultCode GetSessionController(ISessionController** out) override { return session->GetSessionController(out); }
    ResultCode GetResponseHeader(wd::http::IResponseMessageHeader** out) override {
        return session->GetResponseHeader(out);
    }
    ResultCode GetRequestHeader(wd::http::IRequestMessageHeader** out) override {
        return session->GetRequestHeader(out);
    }
    ResultCode GetUrl(wd::http::IUrl** out) override { return session->GetUrl(out); }
    // The one session call that is not passed on: the filter receives the spy as its modifier, so
    // its changes end up in the list of calls.
    ResultCode GetDataModifier(IDataModifier** out) override { return host::HandOut<IDataModifier>(*this, out), Ok; }

    ResultCode Erase(uint32_t begin, uint32_t end) override { return Note("Erase", begin, end, {}); }
    ResultCode Insert(uint32_t at, const ByteRange* bytes) override { return Note("Insert", at, at, *bytes); }
    ResultCode Replace(uint32_t begin, uint32_t end, const ByteRange* bytes) override {
        return Note("Replace", begin, end, *bytes);
    }

    ResultCode Note(const char* call, uint32_t begin, uint32_t end, ByteRange bytes) {
        calls.push_back((testing::Message() << call << "(" << begin << ", " << end << ")" << bytes.text()).GetString());
        return Ok;
    }

    qor::objptr_t<IResponseFilterFactory> factory;
    IResponseFilterSession* session = nullptr;
    Texts calls;
};

class SocialNetworkFacade : public tests::HostTest {
protected:
    void Create(IAnalysisEngine& engine, const Contexts& contexts = {}) {
        const ServiceComponents components{
            &host.clock, &engine, &messages,
            &words,      &words,  qor::GetInterface<service::ISocialNetworkControlServiceFactory>(locator)};
        facade = qor::Fetch(*qor::GetInterface<ISocialNetworkControlFactory>(locator),
                            &ISocialNetworkControlFactory::Create, settings, contexts, components);
        manager = qor::Fetch(*facade, &ISocialNetworkControl::GetManager);
        analyzers = qor::Fetch(*facade, &ISocialNetworkControl::GetHttpSessionAnalyzerFactory);
        const auto provider = qor::GetInterface<IFilterFactoryProvider>(locator);
        requests = qor::Fetch(*provider, &IFilterFactoryProvider::GetRequestFilterFactory, analyzers);
        responses = qor::Fetch(*provider, &IFilterFactoryProvider::GetResponseFilterFactory, analyzers);
    }

    host::Exchange ExchangeOf(const host::User& user, host::Request request, Texts response = {}) {
        // The exchange carries no user, only the id of a process started for that user, so the
        // user has to be found from the process.
        const auto browser =
            host.Get<host::Processes>().Launch(user, host.Get<host::Catalogue>().GetApplication("browser"));
        return {browser->id, std::move(request),
                host::Response::Of(host::AnalysisEngine::ContentType, std::move(response))};
    }

    std::string Send(const host::User& user, host::Request request) {
        host::Exchange exchange = ExchangeOf(user, std::move(request));
        RunFilter(*requests, exchange);
        return exchange.request.Body();
    }

    std::string Post(const host::User& user, Texts chunks) { return Send(user, site.PostRequest(std::move(chunks))); }

    std::string View(Texts chunks, IResponseFilterFactory* filters = nullptr) {
        host::Exchange exchange = ExchangeOf(mia, host::Request::Get(site.Site), std::move(chunks));
        RunFilter(filters ? *filters : *responses, exchange);
        return exchange.response.Body();
    }

    Contexts AllContexts() { return qor::Fetch(*manager, &ISocialNetworkControlManager::GetContexts); }

    host::SocialNetworks& site = host.Get<host::SocialNetworks>();
    const host::User& mia = host.Get<host::Users>().Add("mia", u"S-1-5-21-1-2-3-1001");
    const host::User& dad = host.Get<host::Users>().Add("dad", u"S-1-5-21-1-2-3-1002");
    // Only mia has settings. Eve is on the black list and amy on the white list with no network
    // named, and both entries are expected to hold for Twitter; bob is on neither list.
    Settings settings = {{mia.id,
                          {.blackListOfUsers = {{Protocol::Undefined, u"eve"}},
                           .whiteListOfUsers = {{Protocol::Undefined, u"amy"}},
                           .maximumNumberOfUsersInDictionary = 9,
                           .maximumNumberOfSentReportsInDictionary = 9}}};
    tests::ReportRecorder<service::MessageCheckReport> messages;
    tests::ReportRecorder<service::KeywordsCheckReport> words;
    ScriptedEngine scripted;

    struct Listener : host::Service<IContactEvents> {
        ResultCode OnContactsChanged(const wd::UserId& user) override { return users.push_back(user), Ok; }
        std::vector<wd::UserId> users;
    } listener;

    // Members are destroyed in reverse order, so these references are let go before the listener,
    // the scripted engine and the recorders that the facade may have been given.
    qor::objptr_t<ISocialNetworkControl> facade;
    qor::objptr_t<ISocialNetworkControlManager> manager;
    qor::objptr_t<IHttpSessionAnalyzerFactory> analyzers;
    qor::objptr_t<IRequestFilterFactory> requests;
    qor::objptr_t<IResponseFilterFactory> responses;
};

// One recipient from the white list, one from neither list and one from the black list, in this
// order, which is also that of the reports.
const std::string ToAll = "post|network=twitter|page=im|to0=amy|to1=bob|to2=eve";

TEST_F(SocialNetworkFacade, EmptiesAndReportsAPostToAForbiddenContact) {
    Create(site.engine);
    const auto reasons = [&] {
        std::vector<int> numbers;
        for (const auto& report : messages.Take()) numbers.push_back(int(report.blockReason));
        return numbers;
    };
    // The second post is emptied like the first, but the three reports below are all there are for
    // both: a repeated message is not reported again. The split inside the word subject shows that
    // chunks are joined before they are read.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Post(mia, {ToAll + "|subj", "ect=s|body=b\nrest"}), ToAll + "|subject=|body=\nrest");
    EXPECT_THAT(reasons(), ElementsAre(1, 3, 2));

    // Only the reason for bob changes with this mode, from 3 to 4, as he is not on the white list.
    settings[0].settings.contactsCheckingMode = service::ContactsCheckingMode::WhiteList;
    ASSERT_EQ(manager->SetSettings(settings), Ok);
    EXPECT_EQ(Post(mia, {ToAll + "|body=c"}), ToAll + "|body=");
    EXPECT_THAT(reasons(), ElementsAre(1, 4, 2));

    EXPECT_EQ(Post(dad, {ToAll + "|body=c"}), ToAll + "|body=c");
    EXPECT_THAT(reasons(), IsEmpty());
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(SocialNetworkFacade, ReadsEventsAsTheEngineDescribesThem) {
    host.tracer.SetLevel(qor::TraceLevel::Progress);
    // The expected traces hold names and addresses, so this is switched on, and before Create
    // hands the settings over.
    settings[0].settings.canWritePersonalInfoToTraces = true;
    Create(site.engine);
    // An event that the module cannot read is not let through unjudged; one of a network that it does not know is
    // judged as any other.
    const struct {
        // Fields that a line lacks are left out of the trace, while an empty one such as from= is
        // printed without a value. There is no to1, so to2 behind the gap does not appear. Names
        // are compared by case: Facebook gives Undefined and Profile gives Unknown. The direction
        // up is none of the known ones and is shown as a question mark.
        std::string line, trace;
        bool isRead = true;
    } cases[] = {
        {"list|network=facebook|page=mail|chain=c|direction=in|me=m|from=|from.nickname=n|from.name=f|from.url=u|"
         "from.email=e|to0.nickname=N|to0.name=F|to0.url=U|to0.email=E|to2=lost|subject=s|body=b",
         "{ messageTransferType=Mail messageEventType=ListView messageChainId=c protocol=Facebook direction=In "
         "currentUserSocialNetworkId=m sender={ protocol=Facebook socialNetworkId= nickname=n fullName=f profileUrl=u "
         "email=e } recipients=[] participants=[ { protocol=Facebook nickname=N fullName=F profileUrl=U email=E } ] "
         "subject=s body=b }"},
        {"view|network=twitter|page=forum|chain=c|direction=out",
         "{ messageTransferType=Forum messageEventType=MsgView protocol=Twitter direction=Out recipients=[]"},
        {"view|network=Facebook|page=Profile|direction=up",
         "{ messageTransferType=Unknown messageEventType=MsgView protocol=Undefined direction=? "},
        {"view|network=twitter|page=profile|owner=o|owner.url=u|owner.nickname=n",
         "profileOwner={ protocol=Twitter socialNetworkId=o nickname=n profileUrl=u }"},
        {"post|page=im|body=b", "CheckFailedException", false},
    };
    for (const auto& [line, trace, isRead] : cases) {
        // Clears what earlier cases traced, so that a line is held against its own trace only.
        host.tracer.Take();
        EXPECT_EQ(View({line}), isRead ? line : "");
        EXPECT_TRUE(host.tracer.Mentions(trace)) << line;
    }
}

TEST_F(SocialNetworkFacade, WritesWhatTheEngineEmitsOverAResponse) {
    Create(scripted);
    // Positions refer to the body as changed so far. The text "four" replaces the 10 bytes of the
    // first chunk, so the next 5 bytes lie at 4 to 9, and once they are erased "end" goes in at 4.
    // After "twelve bytes" they lie at 12 to 17. A chunk on which the engine lets go stays as it
    // was, and the end is not asked for.
    const struct {
        Texts emitted, calls;
    } cases[] = {
        {{"four", "", "end"}, {"Replace(0, 10)four", "Erase(4, 9)", "Insert(4, 4)end"}},
        {{"twelve bytes", "x", ""}, {"Replace(0, 10)twelve bytes", "Replace(12, 17)x"}},
        {{"four", "-"}, {"Replace(0, 10)four"}},
    };
    for (const auto& [emitted, calls] : cases) {
        ChangeSpy spy;
        spy.factory = responses;
        scripted.script = emitted;
        View({"0123456789", "abcde"}, &spy);
        EXPECT_EQ(spy.calls, calls);
    }
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(SocialNetworkFacade, TakesWholePostsThatAreNotChunked) {
    Create(scripted);
    // The rows that are analysed have two texts, one for the joined body and one for its end. The
    // others have none, so a call to the engine would throw. The method is matched in any case,
    // and the encoding keeps a post out when chunked is its whole value, not when it is one of
    // several.
    const struct {
        std::string method, encoding;
        Texts emitted;
        std::string arrives;
    } cases[] = {{"post", "gzip, chunked", {"-", "+"}, "-+"},
                 {"POST", "", {"", ""}, ""},
                 {"POST", "Chunked", {}, "ab"},
                 {"PUT", "", {}, "ab"}};
    for (const auto& [method, encoding, emitted, arrives] : cases) {
        host::Request request = host::Request::Post("http://a.example/\xc3\xa4", {"a", "b"});
        request.method = method;
        request.SetField("Cookie", "k=v");
        if (!encoding.empty()) request.SetField("Transfer-Encoding", encoding);
        scripted.script = emitted;
        EXPECT_EQ(Send(mia, request), arrives) << method << encoding;
    }
    ASSERT_THAT(scripted.requests, SizeIs(2));
    // The session properties give the address as a wide string, and the engine must receive the
    // same UTF-8 bytes again.
    EXPECT_EQ(scripted.requests[0].url, "http://a.example/\xc3\xa4");
    EXPECT_EQ(scripted.requests[0].cookie, "k=v");
    EXPECT_EQ(scripted.requests[0].referer, "");

    // ProcessData looks at the script before it reaches Serve, so even a call that is to fail
    // needs a text. The post then goes out as it came.
    scripted.script = {"x"};
    scripted.FailWith(AccessDenied);
    EXPECT_EQ(Post(mia, {"abc"}), "abc");
    EXPECT_TRUE(host.tracer.Mentions("Social network http session analyzer has failed to process [3] bytes of data"));
}

TEST_F(SocialNetworkFacade, RefusesDataOutOfOrder) {
    // Answers Ok but fills nothing in, so the host's engine finds no content type that it knows
    // and declines the response below.
    struct Properties : host::Service<IHttpSessionProperties> {
        ResultCode GetUrl(qor::WString*) override { return Ok; }
        ResultCode GetProcessId(uint32_t*) override { return Ok; }
        ResultCode GetUserId(wd::UserId*) override { return Ok; }
        ResultCode GetHeaderField(const qor::String&, qor::String*) override { return Ok; }
    } properties;
    Create(site.engine);
    const auto declined = qor::Fetch(*analyzers, &IHttpSessionAnalyzerFactory::CreateResponseAnalyzer, &properties);
    EXPECT_FALSE(qor::Fetch(*declined, &IHttpResponseAnalyzer::IsProcessingAllowed));

    Create(scripted);
    // The request takes two texts and the response one, so the last text shows whether the engine
    // was called once too often.
    scripted.script = {"", "", "-", "unused"};
    const ByteRange nothing;
    qor::Bytes output;
    const auto request = qor::Fetch(*analyzers, &IHttpSessionAnalyzerFactory::CreateRequestAnalyzer, &properties);
    EXPECT_EQ(request->ProcessData(&nothing, &output), Ok);
    // The first call already covered the whole request and its end, so a second one is out of
    // order.
    EXPECT_EQ(request->ProcessData(&nothing, &output), UnknownException);

    const auto response = qor::Fetch(*analyzers, &IHttpSessionAnalyzerFactory::CreateResponseAnalyzer, &properties);
    EXPECT_FALSE(qor::Fetch(*response, &IHttpResponseAnalyzer::ProcessData, &nothing).continueAnalysis);
    // Once the engine has let go, the response is finished, and the end is refused without asking
    // the engine.
    EXPECT_EQ(response->ProcessEndOfData(&output), UnknownException);
    EXPECT_THAT(scripted.script, ElementsAre("unused"));
}

TEST_F(SocialNetworkFacade, KeepsTheContextOfAUserWhoIsNotControlled) {
    const SocialNetworkContext kept{.sentReports = {{7}}};
    // Dad is listed twice, and the first context is the one to stay. He has no settings, yet his
    // context is kept beside mia's, which comes first.
    Create(site.engine, {{dad.id, kept}, {dad.id, {}}});
    qor::Fetch(*facade, &ISocialNetworkControl::GetContactEventsSubscription)->Subscribe(&listener);
    const auto contacts = [&] {
        return qor::Fetch(*qor::Fetch(*facade, &ISocialNetworkControl::GetContacts), &IContacts::GetContacts, mia.id);
    };
    Post(mia, {ToAll});
    // One event for each of the three recipients, not one for the whole post.
    EXPECT_THAT(listener.users, ElementsAre(mia.id, mia.id, mia.id));
    const Contexts before = AllContexts();
    ASSERT_THAT(before, SizeIs(2));
    EXPECT_EQ(before[1].context, kept);

    // Without settings nobody is controlled and no contacts are shown, but the contexts are held
    // on to, and mia's three contacts are back once her settings are.
    ASSERT_EQ(manager->SetSettings({}), Ok);
    EXPECT_EQ(Post(mia, {ToAll + "|body=b"}), ToAll + "|body=b");
    EXPECT_THAT(contacts(), IsEmpty());

    // Makes the next allocation fail, so SetSettings breaks off. The contexts must be just as they
    // were, and the same call has to succeed afterwards.
    host.allocator.FailRequest(1);
    EXPECT_EQ(manager->SetSettings(settings), OutOfMemory);
    EXPECT_EQ(AllContexts(), before);
    ASSERT_EQ(manager->SetSettings(settings), Ok);
    EXPECT_THAT(contacts(), SizeIs(3));
}

}  // namespace
