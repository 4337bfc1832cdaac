/*
 * Runs whole exchanges through the host's pipeline to see how the request and response filters act
 * on the internet time verdict. StartWithDayLimit sets up one user with a limit and one without,
 * Send passes a request through the filters, and the clock is moved between them. A request is
 * answered with a page, a response already on its way is replaced, and failing pages or a failing
 * clock change the outcome.
 */
#include "host/internet/internet_time.h"
#include "tests/support/scenario_test.h"

namespace {

using namespace std::chrono_literals;
using host::Request;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Outcome = host::Exchange::Outcome;

class InternetUsageFilters : public tests::ScenarioTest {
protected:
    void StartWithDayLimit(int seconds) {
        Start(R"({"start": "2024-01-15 12:00:00",
                  "users": {"dad": {"sid": "S-1-5-21-1-2-3-1000"},
                            "mia": {"sid": "S-1-5-21-1-2-3-1001", "internet": {"dayLimit": )" +
              std::to_string(seconds) + "}}}}");
    }

    host::Exchange Send(std::string_view user, std::string method = "GET") {
        // The tag in the address is there to check that the block page escapes it.
        Request request = Request::Get("http://news.example/<b>");
        request.method = std::move(method);
        return pipeline.Send(User(user), request);
    }
};

TEST_F(InternetUsageFilters, AnswerRequestsAndReplaceResponsesOnceTheTimeIsUp) {
    StartWithDayLimit(200);
    EXPECT_EQ(Send("mia").outcome, Outcome::Delivered);
    // The limit is 200 s: at 199 s one second is left and the exchange passes, at 200 s the time
    // is up.
    host.clock.Advance(199s);
    host::Exchange underWay = Send("mia");
    EXPECT_EQ(underWay.outcome, Outcome::Delivered);

    host.clock.Advance(1s);
    // Runs the response filter once more over the exchange that was let through at 199 s, so the
    // body meets the limit although its request was accepted.
    host::RunFilter(*pipeline.Registered()->responses.at(0).factory, underWay);
    EXPECT_EQ(underWay.outcome, Outcome::Replaced);
    EXPECT_EQ(host::ReasonOnBlockPage(underWay.response.Body()), "internet day limit");

    // A new request is stopped before it has a response, hence Answered and not Replaced. The
    // method is in lower case on purpose.
    const host::Exchange refused = Send("mia", "put");
    EXPECT_EQ(refused.outcome, Outcome::Answered);
    EXPECT_THAT(refused.response.Body(), HasSubstr("http://news.example/&lt;b&gt;"));
}

TEST_F(InternetUsageFilters, LeaveOtherMethodsAndOtherUsersAlone) {
    // With a limit of 0 any check of mia would refuse, so a delivered HEAD means that no check
    // took place.
    StartWithDayLimit(0);
    EXPECT_EQ(Send("mia", "HEAD").outcome, Outcome::Delivered);
    EXPECT_EQ(Send("dad").outcome, Outcome::Delivered);
    EXPECT_THAT(host.transcript.TakeTexts(), Not(Contains(HasSubstr("internet"))));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(InternetUsageFilters, CheckEveryPieceOfABody) {
    StartWithDayLimit(3600);
    host.tracer.SetLevel(qor::TraceLevel::Progress);
    pipeline.Send(User("mia"), Request::Post("http://news.example/", {"a", "b", "c"}));
    // Three pieces make three verdicts, and the request is judged once more besides, hence four
    // lines.
    EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Progress),
                Contains(testing::AllOf(testing::StartsWith("request_filter:"),
                                        testing::EndsWith("\t Analysis verdict: InternetUsageControlVerdict { "
                                                          "recommendedAction = 0, verdictReason = 0 }")))
                    .Times(4));
}

// Without a verdict the filter fails rather than block, and the host refuses what it could not judge.
TEST_F(InternetUsageFilters, EndTheSessionWithoutAPageButFailWithoutAVerdict) {
    StartWithDayLimit(0);
    host.Get<host::InternetTime>().pages.FailWith(qor::result::NotFound);
    // There is a verdict here and just the page is lacking, so the filter blocks by closing the
    // session.
    EXPECT_EQ(Send("mia").outcome, Outcome::Blocked);

    host.clock.FailWith(qor::result::NotReady);
    EXPECT_EQ(Send("mia").outcome, Outcome::Refused);
    host.clock.FailWith(qor::result::Ok);
}

}  // namespace
