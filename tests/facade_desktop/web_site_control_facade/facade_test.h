#pragma once

#include "tests/support/web_site_test.h"

namespace tests {

/// A facade that controls Mia, whose browser runs.
class WebSiteFacade : public WebSiteTest {
protected:
    using Session = wd::web_site_control::IWebSiteControlFacadeSession;
    using SessionFactory = wd::web_site_control::IWebSiteControlFacadeSessionFactory;
    using Request = wd::web_site_control::FacadeSessionRequest;

    struct Events : host::Service<wd::web_site_control::IWebSiteControlEventsSink> {
        qor::ResultCode OnVerdict(const wd::web_site_control::VerdictEvent* event) override {
            const std::lock_guard guard(lock);
            seen.push_back(*event);
            return Serve([] {});
        }

        std::mutex lock;
        std::vector<wd::web_site_control::VerdictEvent> seen;
    };

    qor::objptr_t<qor::IObject> CreateFacade(wd::web_site_control::IWebSiteControlEventsSink* sink) {
        using Factory = wd::web_site_control::IWebSiteControlFactory2;
        const wd::web_site_control::FacadeServices services{sink, resolver, &web.masks.parser, &web.masks.factory};
        return qor::Fetch(*qor::GetInterface<Factory>(locator, wd::class_id::WebSiteControlFacadeFactory),
                          &Factory::CreateWebSiteControl, &settings, &services);
    }

    uint32_t Launch(std::string_view application) {
        return web.processes.Launch(mia, host.Get<host::Catalogue>().GetApplication(application))->id;
    }

    Request Page(const char* url, const char* referer = "", const char* type = "text/html") const {
        return {url, referer, type, "192.0.2.1", 0, browser, nullptr};
    }

    qor::objptr_t<Session> Open(const Request& request) const {
        return qor::Fetch(*qor::query_interface_cast<SessionFactory>(facade), &SessionFactory::CreateSession, mia.id,
                          &request);
    }

    static wd::web_site_control::FacadeVerdict VerdictOf(const qor::objptr_t<Session>& session) {
        return qor::Fetch(*session, &Session::GetVerdict);
    }

    bool Denies(const Request& request) const { return VerdictOf(Open(request)).IsDeny(); }

    qor::ResultCode Apply() const {
        return qor::query_interface_cast<wd::web_site_control::IWebSiteControlManager2>(facade)->SetSettings(&settings);
    }

    const host::User& mia = host.Get<host::Users>().Add("mia", u"S-1-5-21-1-2-3-1001");
    const uint32_t browser = Launch("browser");
    Events events;
    wd::web_site_control::WebSiteControlFacadeSettings settings{.users = {{mia.id, true, UsualSettings(), {28}, false}},
                                                                .checkSessionEnabled = true};
    qor::objptr_t<qor::IObject> facade = CreateFacade(&events);
};

}  // namespace tests
