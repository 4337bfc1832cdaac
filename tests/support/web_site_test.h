/*
 * Lets tests build web-site settings, feed a session data in chunks and read verdicts in failure
 * messages.
 */
#pragma once

#include "api/web_site_control/facade.h"
#include "api/web_site_control/service.h"
#include "host/web_sites/verdict_services.h"
#include "internal/helpers/host_resolver_relay/host_resolver_relay.h"
#include "tests/support/host_test.h"

namespace wd::services::web_site_control {

// GoogleTest finds this through the argument's namespace. A final denial for reason 2, with
// category 28 by reason 1, prints as "final deny by 2, 28 by 1".
inline void PrintTo(const Verdict& verdict, std::ostream* out) {
    *out << (verdict.isFinal ? "final " : "") << (verdict.IsDeny() ? "deny" : "allow") << " by "
         << uint32_t(verdict.reason);
    for (const auto& [reason, id] : verdict.categories) *out << ", " << id << " by " << uint32_t(reason);
}

}  // namespace wd::services::web_site_control

namespace tests {

/// The host's side of web-site verdicts, with traces on.
class WebSiteTest : public HostTest {
protected:
    // Runs after the base constructor, which sets the level to Warning, so Detail is what holds.
    WebSiteTest() { host.tracer.SetLevel(qor::TraceLevel::Detail); }

    static wd::web_site_control::UrlMasksSettings Masks(std::initializer_list<const char16_t*> texts) {
        wd::web_site_control::UrlMasksSettings masks;
        for (const char16_t* text : texts) masks.push_back({true, text});
        return masks;
    }

    /// Black list bad.test, white list good.test, and the categories 22 and 28 denied.
    static wd::web_site_control::WebSiteControlSettings UsualSettings() {
        return {.whiteList = Masks({u"good.test"}), .blackList = Masks({u"bad.test"}), .denyCategories = {28, 22}};
    }

    // The session gets a pointer to a local range, valid only until this call returns.
    template <class Session>
    static qor::ResultCode Feed(Session& session, std::string_view chunk) {
        const auto bytes = qor::ByteRange::Of(chunk);
        return session.ProcessData(&bytes);
    }

    host::VerdictServices& web = host.Get<host::VerdictServices>();
    // Needs the base's `locator`, and as a derived member is released before the base destructor
    // expects an idle module.
    const qor::objptr_t<wd::services::IHostResolver> resolver =
        wd::helpers::host_resolver::CreateHostResolverRelay(locator, {5000});
};

}  // namespace tests
