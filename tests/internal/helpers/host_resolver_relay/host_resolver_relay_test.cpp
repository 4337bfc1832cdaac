#include "tests/support/web_site_test.h"

namespace tests {
namespace {

using namespace std::chrono_literals;
using namespace wd::helpers::host_resolver;
using testing::ElementsAre;
using testing::IsEmpty;

const std::string Relay = "wd::helpers::host_resolver::HostResolverRelay::";

struct HostResolverRelay : WebSiteTest {
    qor::Vector<qor::String> answers = {"stale"};
};

TEST_F(HostResolverRelay, ResolvesBothWays) {
    CreateHostResolverRelay(locator, {1234});
    EXPECT_EQ(web.dns.resolvers.configured, 1234u);
    EXPECT_TRUE(host.tracer.Mentions(Relay + "CreateCachedReverseLookuper creating cached reverse lookuper.."));
    web.sites.Set("a.test", {.address = "192.0.2.1"});
    web.sites.Set("b.test", {.address = "192.0.2.1"});
    host.tracer.Take();

    EXPECT_EQ(resolver->Lookup("a.test", &answers), qor::result::Ok);
    EXPECT_THAT(answers, ElementsAre("192.0.2.1"));
    EXPECT_EQ(resolver->ReverseLookup("192.0.2.1", &answers), qor::result::Ok);
    EXPECT_THAT(answers, ElementsAre("a.test", "b.test"));
    EXPECT_EQ(resolver->Lookup("c.test", &answers), qor::result::Ok);
    EXPECT_THAT(answers, IsEmpty());

    EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Progress),
                ElementsAre(Relay + "Lookup resolving 'a.test'..", Relay + "Lookup found 1 IP addresses: 192.0.2.1",
                            Relay + "ReverseLookup resolving '192.0.2.1'..",
                            Relay + "ReverseLookup found 2 domain names: a.test, b.test",
                            Relay + "Lookup resolving 'c.test'..", Relay + "Lookup found 0 IP addresses"));
}

TEST_F(HostResolverRelay, PassesFailuresOn) {
    web.dns.resolvers.FailWith(qor::result::OperationTimeout);
    EXPECT_EQ(resolver->Lookup("a.test", &answers), qor::result::OperationTimeout);
    EXPECT_THAT(answers, IsEmpty());
    EXPECT_EQ(resolver->ReverseLookup("192.0.2.1", &answers), qor::result::OperationTimeout);
    EXPECT_THAT(Errors(), ElementsAre("Can't resolve 'a.test' due to forward resolver fail!",
                                      "Can't resolve '192.0.2.1' due to reverse lookuper fail!"));

    EXPECT_EQ(resolver->Lookup("", &answers), qor::result::UnknownException);
    EXPECT_EQ(ResultOf([&] { CreateHostResolverRelay(locator, {}); }), qor::result::OperationTimeout);
}

TEST_F(HostResolverRelay, WarnsOfWaitsOfMoreThanFiveWholeSeconds) {
    for (const auto wait : {5999ms, 6000ms, 65'000ms, -10'000ms}) {
        web.dns.resolvers.onLookup = [&] { host.clock.Set(host.clock.Now() + wait); };
        resolver->Lookup("a.test", &answers);
    }
    EXPECT_THAT(host.tracer.Texts(qor::TraceLevel::Warning),
                ElementsAre(Relay + "Lookup We have waited for 6 seconds! Something is wrong with DNS?",
                            Relay + "Lookup We have waited for 65 seconds! Something is wrong with DNS?"));
}

}  // namespace
}  // namespace tests
