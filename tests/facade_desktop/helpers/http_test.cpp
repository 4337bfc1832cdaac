/*
 * Checks the HTTP helpers in three ways. Content types made at random are cracked and compared
 * with a regular expression that serves as the grammar. A small blocking filter is registered for
 * requests or responses, and exchanges sent through the host's pipeline show by outcome and reason
 * which filter acted. URL normalising is tried with the host's formatter and without it.
 */
#include <random>

#include <boost/regex.hpp>

#include "api/http/scoped_filter_registrator.h"
#include "facade_desktop/helpers/http/blocking_filter.h"
#include "facade_desktop/helpers/http/header_fields.h"
#include "host/http/block_pages.h"
#include "host/http/pipeline.h"
#include "internal/helpers/pipeline/session_information.h"
#include "internal/helpers/url_normalizer/url_normalizer.h"
#include "tests/support/host_test.h"
#include "tests/support/matchers.h"

namespace wd::helpers {
namespace {

using Outcome = host::Exchange::Outcome;

TEST(ContentType, IsCrackedAsItsGrammarSays) {
    const boost::regex grammar(R"(^\s{0,}(([a-z,/,-]{0,})\s{0,})?\s{0,}(\s{0,};\s{0,}charset=(\S{1,}))? {0,}$)");
    const char* pieces[] = {"text/html", "video/mp4", "Text", " ", "\t", ";", "; charset=", "charset=", "UTF-8", "x=1"};
    // The fixed seed and the plain remainders below give the same 5000 values on every run and
    // platform, so a failure can be repeated.
    std::mt19937 random(1);
    for (int round = 0; round < 5000; ++round) {
        std::string value;
        for (size_t count = random() % 6; count > 0; --count) value += pieces[random() % std::size(pieces)];

        boost::smatch match;
        const bool matches = boost::regex_match(value, match, grammar);
        const auto [mediaType, charset] = http::CrackContentType(value);
        // Group 2 is the media type and group 4 the charset: "text/html; charset=UTF-8" gives
        // "text/html" and "UTF-8". If the grammar does not match, the trimmed text before the
        // first semicolon is expected, and no charset: "video/mp4" gets there by its digit, "Text"
        // by its capital.
        ASSERT_EQ(mediaType, matches ? match.str(2) : std::string(qor::text::Trim(value.substr(0, value.find(';')))))
            << value;
        ASSERT_EQ(charset, matches ? match.str(4) : "") << value;
    }
    // Left out of the comparison, because the grammar has several \s runs side by side and a
    // backtracking matcher can split 100,000 spaces among them in a vast number of ways.
    EXPECT_EQ(http::CrackContentType("application/zip" + std::string(100'000, ' ') + ";x=1").mediaType,
              "application/zip");
}

using PageLocator = IBlockPageProviderLocator<qor::String, 0x1001>;

/// Blocks everything, naming its own `reason`.
template <class Session>
class Blocker : public BlockingFilter<Session, PageLocator> {
public:
    Blocker(qor::IServiceLocator* locator, Session& session, const char* reason)
        : Blocker::BlockingFilter(locator, prefix_, session, std::make_shared<FilterServices<PageLocator>>(locator)),
          reason_(reason) {}

    qor::ResultCode OnData(const qor::ByteRange*) override { return qor::result::Ok; }
    qor::ResultCode OnEndOfData() override {
        // The base class depends on the template parameter, so its members are found only through
        // this->.
        return this->Boundary([&] { this->Block(reason_); });
    }

private:
    // Static, because the base constructor receives it before any ordinary member of the object
    // has been constructed.
    static inline FilterTracePrefix prefix_{"blocker:"};
    // Only the pointer is kept, so the text must outlive the filter; the tests pass string
    // literals.
    const char* reason_;
};

struct Filters : tests::HostTest {
    // The members declared at the end are initialised before this body runs, so pages is ready to
    // be provided.
    Filters() { host.locator.Provide<PageLocator>(pages); }

    template <class Session>
    pipeline::ScopedFilterRegistrator Register(const char* reason) {
        qor::objptr_t<pipeline::IFilterFactory<Session>> factory;
        MakeFilterFactory(locator, factory.put(), [reason](const qor::ObjectRootEx& services, Session& session) {
            // For a method that is not analysed the maker returns a null pointer, and the session
            // goes on without a filter. HEAD takes this way, while the default "get" shows that
            // case does not matter.
            if (!IsSessionToBeAnalyzed(GetSessionInformation(session).method)) return qor::objptr_t<Blocker<Session>>();
            return qor::CreateInstance<Blocker<Session>>(services.Locator(), session, reason);
        });
        return {locator, {.filterId = 1}, factory.get(), {}};
    }

    std::pair<Outcome, std::string> Send(const char* method = "get") {
        host::Request request = host::Request::Get("http://a.test/");
        request.method = method;
        const host::Exchange exchange = traffic.Send(mia, request);
        // Without a block page the reason is empty, so a delivered exchange can be told from a
        // blocked one here too.
        return {exchange.outcome, host::ReasonOnBlockPage(exchange.response.Body()).value_or("")};
    }

    host::Pipeline& traffic = host.Get<host::Pipeline>();
    const host::User& mia = host.Get<host::Users>().Add("mia", u"S-1-5-21-1-2-3-1001");
    host::BlockPages<PageLocator> pages{[](const qor::String& reason) { return std::string(reason); }};
};

TEST_F(Filters, BlockWithAPageOrElseBySignal) {
    host.tracer.SetLevel(qor::TraceLevel::Progress);
    auto registration = Register<pipeline::IRequestFilterSession>("<asked>");
    EXPECT_EQ(Send(), std::pair(Outcome::Answered, std::string("<asked>")));
    EXPECT_EQ(Send("HEAD").first, Outcome::Delivered);
    // The first two lines belong to the GET. HEAD adds just "Ignore session", for no filter was
    // made.
    EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Progress),
                testing::ElementsAre(tests::StartsWithPattern("blocker:[0-9]+\tfilter is created"),
                                     testing::EndsWith("\tfilter is destroyed"), "Ignore session"));

    // The assignment also drops the request filter: otherwise the next exchange would be Answered
    // with the old reason, not Replaced.
    registration = Register<pipeline::IResponseFilterSession>("answered");
    EXPECT_EQ(Send(), std::pair(Outcome::Replaced, std::string("answered")));
    pages.FailWith(qor::result::NotFound);
    EXPECT_EQ(Send().first, Outcome::Blocked);
}

TEST_F(Filters, ARefusedRegistrationLeavesTheOldOne) {
    auto registration = Register<pipeline::IResponseFilterSession>("old");
    traffic.responseRegistration.FailWith(qor::result::AccessDenied);
    // Register throws before the assignment begins, so the variable still holds the old
    // registration.
    EXPECT_THROW(registration = Register<pipeline::IResponseFilterSession>("new"), qor::CheckResultFailedException);
    EXPECT_EQ(Send().second, "old");

    registration = {};
    EXPECT_EQ(Send().first, Outcome::Delivered);
}

TEST_F(Filters, UrlsAreNormalisedByTheHost) {
    EXPECT_EQ(url_normalizer::UrlNormalizer(locator).Normalize(u"HTTP://A.test/\u00c9"), u"http://a.test/\u00c9");
    host.locator.Withhold({IUrlFormatter::iid});
    // Braces are needed: with parentheses this statement would declare a variable named locator
    // instead of making a temporary.
    EXPECT_THROW(url_normalizer::UrlNormalizer{locator}, qor::GetInterfaceException);
}

}  // namespace
}  // namespace wd::helpers
