#include "facade_desktop/parental_control_task/filter_holder/filter_holder.h"
#include "host/task/product.h"
#include "tests/facade_desktop/word_control/word_controls_test.h"
#include "tests/support/matchers.h"

namespace tests {
namespace {

using host::Request;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using enum qor::TraceLevel;

using WordFilters = WordControlsTest;

const std::string Delivered = "delivered";
const std::string SurnamePage = "block page (personal data: \"surname\")";

TEST_F(WordFilters, PersonalDataIsBlockedAndReportedOnceThoughAChunkEndsInsideALetter) {
    controls.OnStart(settings);
    EXPECT_EQ(Post({"x=1", "&n=M\xC3", "\xBCller", "&more"}), SurnamePage);
    EXPECT_THAT(Reports(), ElementsAre("mia tries to send \"Müller\" (surname) to http://a.example/"));
    EXPECT_THAT(host.tracer.Take(), IsEmpty());
}

TEST_F(WordFilters, NoCutOfABodyHidesAWord) {
    controls.OnStart(settings);
    const std::string body = "é€😀é";
    for (size_t first = 0; first <= body.size(); ++first) {
        for (size_t second = first; second <= body.size(); ++second) {
            EXPECT_EQ(Post({body.substr(0, first), body.substr(first, second - first), body.substr(second)}),
                      "block page (personal data: \"\")")
                << first << ' ' << second;
            EXPECT_THAT(Reports(), SizeIs(1));
        }
    }
}

TEST_F(WordFilters, WhatIsNoUtf8IsSearchedThroughItsAscii) {
    controls.OnStart(settings);
    EXPECT_EQ(Post({"cas\xFFino Müller"}), Delivered);
    EXPECT_THAT(Reports(), SizeIs(1));
    EXPECT_THAT(host.tracer.Texts(Warning), ElementsAre("ConvertEx utf8 to ucs2 failed, using unchanged data",
                                                        "ConvertEx utf8 to ucs2 failed, extracting only ASCII chars"));

    // A byte that only looks like the beginning of a character takes no letters with it.
    Post({"caf\xE9", "poker"});
    Post({"poke\xF0r"});
    Post({"caf\xE9 poker"});
    EXPECT_THAT(Reports(), SizeIs(3));
    EXPECT_EQ(Post({"\xE2\x82Müller"}), SurnamePage);
}

TEST_F(WordFilters, EachOccurrenceOfAKeyWordIsReportedAndTheRequestGoesOn) {
    controls.OnStart(settings);
    Request request = Request::Post("http://a.example/Casino", {"po", "ker", "", " poker"});
    request.SetField("Referer", "http://b.example/");
    EXPECT_EQ(Outcome(mia, request), Delivered);
    const std::string where = "\" to http://a.example/Casino from http://b.example/";
    EXPECT_THAT(Reports(),
                ElementsAre("mia sends the key word \"casino" + where, "mia sends the key word \"poker" + where,
                            "mia sends the key word \"poker" + where));
}

TEST_F(WordFilters, OnlyTheWatchedMethodsOfListedUsersAreSearched) {
    controls.OnStart(settings);
    Request request = Request::Post("http://a.example/?n=M%C3%BCller&casino", {"poker"});
    EXPECT_EQ(Outcome(father, request), Delivered);
    for (const char* method : {"HEAD", "OPTIONS"}) {
        request.method = method;
        EXPECT_EQ(Outcome(mia, request), Delivered);
    }
    EXPECT_THAT(Reports(), IsEmpty());

    for (const char* method : {"GET", "POST", "PUT", "PATCH"}) {
        request.method = method;
        EXPECT_EQ(Outcome(mia, request), SurnamePage);
    }
}

TEST_F(WordFilters, ThePageEscapesAliasesAndWithoutOneTheConnectionIsClosed) {
    controls.OnStart(settings);
    const std::string page = pipeline.Send(mia, Request::Post("http://a.example/", {"555-0100"})).response.Body();
    EXPECT_THAT(page, HasSubstr("&lt;phone&gt;"));
    EXPECT_THAT(page, testing::Not(HasSubstr("555")));

    controls.pages.FailWith(qor::result::NotFound);
    EXPECT_EQ(Post({"555-0100"}), "connection closed");
    EXPECT_EQ(Outcome(mia, Request::Get("http://a.example/555-0100")), "connection closed");
}

TEST_F(WordFilters, AFailingSinkChangesNoVerdictAndIsNotAskedAgain) {
    controls.OnStart(settings);
    controls.keyWordSink.FailWith(qor::result::Unexpected);
    controls.personalInfoSink.FailWith(qor::result::Unexpected);
    EXPECT_EQ(Post({"poker", "Müller"}), SurnamePage);
    EXPECT_THAT(
        Errors(),
        ElementsAre("wd::key_word_control::EventsSink::OnKeyWordFoundOnKeyWordFound() failed: -2147483584",
                    "wd::personal_info_control::EventsSink::OnKeyWordFoundOnKeyWordFound() failed: -2147483584"));
}

TEST_F(WordFilters, TracesShowAliasesAndTheRestOnlyWithTheHostOption) {
    host.tracer.SetLevel(Detail);
    Request request = Request::Post("http://a.example/Müller?casino", {"poker"});
    request.SetField("Referer", "http://b.example?555-0100");

    controls.OnStart(settings);
    pipeline.Send(mia, request);
    for (const char* secret : {"ller", "555", "casino", "poker"}) EXPECT_FALSE(host.tracer.Mentions(secret)) << secret;
    EXPECT_THAT(host.tracer.Texts(Progress), Contains(StartsWithPattern("request_filter:[0-9]+\tURL verdict: ")));
    EXPECT_TRUE(host.tracer.Mentions("PersonalInfoControlVerdicter { foundWordsCount = 1 [ 0: \"surname\"]  }"));
    EXPECT_TRUE(host.tracer.Mentions("url = http://a.example, referer = http://b.example, charset"));

    controls.OnStop();
    host.Get<host::Product>().Configure(host::Field::Parse(R"({"personalInfoInTraces": true})"));
    controls.OnStart(settings);
    pipeline.Send(mia, request);
    EXPECT_THAT(host.tracer.Texts(Progress),
                testing::IsSupersetOf({"Create key word control service for user: userId=S-1-5-21-1-2-3-1001; "
                                       "canWritePersonalInfoToTraces=1 [ casino , poker ] ",
                                       "Try to create personal info session for user S-1-5-21-1-2-3-1001, with "
                                       "KeyWordSessionParams { url = http://a.example/Müller?casino, referer = "
                                       "http://b.example?555-0100, charset = utf-8 }"}));
    EXPECT_TRUE(host.tracer.Mentions(" [ keyWord=Müller; alias=surname , keyWord=555-0100;"));
}

TEST_F(WordFilters, TheTasksHoldUnregistersBeforeItStops) {
    using namespace wd::parental_control;
    controls.OnStart(settings);
    const auto factory = pipeline.Registered()->requests.front().factory;
    controls.OnStop();
    host.tracer.SetLevel(Progress);

    { const key_word_control::KeyWordControl neverStarted(locator); }
    { const key_word_control::KeyWordControl started(locator, {.request = {locator, {}, factory.get(), {}}}); }
    personal_info_control::PersonalInfoControl(locator).Stop();

    EXPECT_THAT(pipeline.Registered()->requests, IsEmpty());
    EXPECT_THAT(host.tracer.Texts(Progress),
                ElementsAre("wd::parental_control::key_word_control::KeyWordControl::UnregisterFilters Key word "
                            "control filters is unregistered",
                            "wd::parental_control::key_word_control::KeyWordControl::Stop Key word control stopped",
                            "wd::parental_control::personal_info_control::PersonalInfoControl::Stop Key word control "
                            "stopped"));
}

}  // namespace
}  // namespace tests
