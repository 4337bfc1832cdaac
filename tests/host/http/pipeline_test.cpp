#include "host/http/pipeline.h"
#include "tests/support/host_test.h"

namespace host {
namespace {

using namespace wd::pipeline;
using Outcome = Exchange::Outcome;
using qor::ResultCode;
using qor::result::Ok;

/// What a filter of the tests does with its message.
enum class Conduct { Declines, NotMade, Passes, Changes, FailsOnData, FailsAtEnd, BlocksAndFails };

template <class Session>
class TestFilter : public qor::SimpleObjectBase<IFilter> {
public:
    TestFilter(Conduct conduct, Session& session) : conduct_(conduct), session_(&session) {}

    ResultCode OnData(const qor::ByteRange*) override {
        if (conduct_ == Conduct::Changes) {
            const auto bytes = qor::ByteRange::Of("changed");
            qor::Fetch(*session_, &Session::GetDataModifier)->Insert(0, &bytes);
        }
        if (conduct_ == Conduct::BlocksAndFails) {
            uint32_t status = 0;
            qor::Fetch(*session_, &Session::GetSessionController)->Block(&status);
        }
        return conduct_ == Conduct::FailsOnData || conduct_ == Conduct::BlocksAndFails ? qor::result::OutOfMemory : Ok;
    }

    ResultCode OnEndOfData() override { return conduct_ == Conduct::FailsAtEnd ? qor::result::OutOfMemory : Ok; }

private:
    const Conduct conduct_;
    Session* session_;
};

template <class Session>
class TestFactory : public qor::SimpleObjectBase<IFilterFactory<Session>> {
public:
    explicit TestFactory(Conduct conduct) : conduct_(conduct) {}

    ResultCode CreateFilter(Session* session, IFilter** filter) override {
        if (conduct_ == Conduct::Declines) return qor::result::False;
        if (conduct_ == Conduct::NotMade) return qor::result::OutOfMemory;
        *filter = Make<TestFilter<Session>>(conduct_, *session).detach();
        return Ok;
    }

private:
    const Conduct conduct_;
};

class TestConnectionFilter
    : public qor::SimpleObjectBase<wd::ssl::IConnectionFilterFactory, wd::ssl::IConnectionFilter> {
public:
    explicit TestConnectionFilter(std::optional<wd::ssl::Decision> decision) : decision_(decision) {}

    ResultCode CreateFilter(const void*, wd::ssl::IConnectionFilter** filter) override {
        HandOut(*this, filter);
        return Ok;
    }

    ResultCode NeedDecode(wd::http::IConnection*, const void*, wd::ssl::Decision* decision) override {
        if (!decision_) return qor::result::OutOfMemory;
        *decision = *decision_;
        return Ok;
    }

private:
    const std::optional<wd::ssl::Decision> decision_;
};

struct PipelineTest : tests::HostTest {
    template <class Session>
    void Register(Conduct conduct, std::optional<wd::ssl::Decision> decoding = wd::ssl::Decision::Decode) {
        const auto factory = Make<TestFactory<Session>>(conduct);
        const IFilterRegistrar::ConnectionFilter connection{.factory = Make<TestConnectionFilter>(decoding),
                                                            .present = true};
        uint64_t cookie = 0;
        const FilterRegistrationInfo info{.filterId = ++lastId_};
        if constexpr (std::same_as<Session, IRequestFilterSession>) {
            ASSERT_EQ(pipeline.RegisterRequestFilterFactory(info, factory.get(), &connection, &cookie), Ok);
        } else {
            ASSERT_EQ(pipeline.RegisterResponseFilterFactory(info, factory.get(), &connection, &cookie), Ok);
        }
    }

    std::string Send(std::string url = "http://a.test/") {
        const Request request = Request::Post(url, {"body"});
        return DescribeOutcome(pipeline.Send(mia, request), request, Response::Page());
    }

    Pipeline& pipeline = host.Get<Pipeline>();
    const User& mia = host.Get<Users>().Add("mia", u"S-1-5-21-1-2-3-1001");
    uint32_t lastId_ = 0;
};

// What cannot be judged is refused, unless a filter ended the session itself; a filter that declines has nothing to
// judge there, and one that judged may leave the message changed.
TEST_F(PipelineTest, RefusesWhatAFilterCouldNotJudge) {
    const struct {
        Conduct conduct;
        const char* outcome;
    } cases[] = {{Conduct::Declines, "delivered"},
                 {Conduct::Passes, "delivered"},
                 {Conduct::NotMade, "refused by the host (a filter failed)"},
                 {Conduct::FailsOnData, "refused by the host (a filter failed)"},
                 {Conduct::FailsAtEnd, "refused by the host (a filter failed)"},
                 {Conduct::BlocksAndFails, "refused by the host (a filter failed)"}};
    for (const auto& [conduct, outcome] : cases) {
        SCOPED_TRACE(static_cast<int>(conduct));
        Register<IRequestFilterSession>(conduct);
        EXPECT_EQ(Send(), outcome);
        pipeline.ReleaseModuleObjects();

        Register<IResponseFilterSession>(conduct);
        EXPECT_EQ(Send(), outcome);
        pipeline.ReleaseModuleObjects();
    }

    Register<IRequestFilterSession>(Conduct::Changes);
    Register<IResponseFilterSession>(Conduct::Passes);
    EXPECT_EQ(Send(), "delivered, sent with body \"changedbody\"");
    Register<IResponseFilterSession>(Conduct::FailsAtEnd);
    EXPECT_EQ(Send(), "refused by the host (a filter failed)");
}

// An encrypted connection that no filter asks to see goes through unseen; one that a filter could not decide on is
// refused, as nobody knows whether it had to be seen.
TEST_F(PipelineTest, RefusesAnEncryptedConnectionOnlyWhenItsDecodingCouldNotBeDecided) {
    using wd::ssl::Decision;
    const struct {
        std::optional<Decision> first, second;
        const char* outcome;
    } cases[] = {{Decision::DoNotDecode, Decision::DoNotDecode, "delivered unseen (encrypted)"},
                 {Decision::DoNotDecode, Decision::Decode, "delivered"},
                 {std::nullopt, Decision::Decode, "delivered"},
                 {Decision::Decode, std::nullopt, "delivered"},
                 {Decision::DoNotDecode, std::nullopt, "refused by the host (a filter failed)"},
                 {std::nullopt, Decision::DoNotDecode, "refused by the host (a filter failed)"}};
    for (const auto& [first, second, outcome] : cases) {
        Register<IRequestFilterSession>(Conduct::Passes, first);
        Register<IResponseFilterSession>(Conduct::Passes, second);
        EXPECT_EQ(Send("https://a.test/"), outcome) << first.has_value() << second.has_value();
        EXPECT_EQ(Send("http://a.test/"), "delivered");
        pipeline.ReleaseModuleObjects();
    }
}

}  // namespace
}  // namespace host
