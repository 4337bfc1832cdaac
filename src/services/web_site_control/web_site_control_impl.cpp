/*
 * Creates the web site control and, from it, sessions and URL analysers. Settings become a set of
 * rules, lists and cache together, published as one snapshot; whatever is created later takes the
 * snapshot of that moment, while the services and the cloud requester stay the same for the
 * object's life. The interface methods run inside `Boundary`, which turns what is raised into a
 * result code, so checks and failed constructions need no handling of their own.
 */
#include "services/web_site_control/web_site_control_impl.h"

#include "internal/helpers/cloud/cloud_requester.h"
#include "qor/system/sync/snapshot.h"
#include "services/web_site_control/session.h"
#include "services/web_site_control/trace_formats.h"
#include "services/web_site_control/url_analyzer.h"

namespace wd::services::web_site_control {
namespace {

using qor::TraceLevel;
using namespace url_reputation::wcc;

// The dummy stands in for having no cache, so users of the rules need not test for one.
std::unique_ptr<IVerdictCache> CreateCache(const WebSiteControlSettings& settings) {
    if (settings.useVerdictCache) return std::make_unique<VerdictCache>(settings.maxVerdictCacheSize);
    return std::make_unique<DummyVerdictCache>();
}

class WebSiteControl : public qor::ObjectBase<IWebSiteControlSettings, IWebSiteControlSessionFactory2,
                                              IWebSiteControlUrlAnalyzerFactory> {
public:
    WebSiteControl(qor::IServiceLocator* locator, const WebSiteControlSettings& settings, Services services)
        : ObjectBase(locator),
          services_(std::move(services)),
          requester_(helpers::CreateCloudRequester(locator, RequesterKind::Verdict)) {
        // Raises when the lists cannot be compiled, so no object exists without rules.
        ApplySettings(settings);
    }

    qor::ResultCode SetSettings(const WebSiteControlSettings* settings) override {
        return Boundary([&] {
            qor::Check(settings);
            ApplySettings(*settings);
        });
    }

    qor::ResultCode CreateSession(const SessionRequest* request, categorizer::ISession2* categorizerSession,
                                  IWebSiteControlSession** out) override {
        return Boundary([&] {
            qor::Check(request && categorizerSession && out);
            auto session =
                qor::CreateInstance<Session>(Locator(), *request, rules_.Get(), categorizerSession, requester_.get());
            // Started while still owned here: if this raises, the session is released and `out`
            // stays untouched.
            session->Start(request->referer);
            *out = session.detach();
        });
    }

    qor::ResultCode CreateUrlAnalyzer(categorizer::IUrlCategorizer2* categorizer,
                                      categorizer::IUrlCategorizerAsync2* asyncCategorizer,
                                      IWebSiteControlUrlAnalyzer** out) override {
        return Boundary([&] {
            // `out` must arrive holding null, as an object already in it would be overwritten
            // without being released.
            qor::Check(out && !*out);
            qor::Check(categorizer);
            qor::Check(asyncCategorizer);
            UrlCategorizer urlCategorizer(Locator(), categorizer, asyncCategorizer);
            *out = qor::CreateInstance<UrlAnalyzer>(Locator(), rules_.Get(), std::move(urlCategorizer)).detach();
        });
    }

private:
    void ApplySettings(const WebSiteControlSettings& settings) {
        QOR_TRACE(Tracer(), TraceLevel::Progress) << " Set new settings:" << settings;
        // The new rules are built whole before they replace the old, so a mask that the host
        // refuses leaves the former settings in force. The cache starts empty with them, since
        // earlier denials came from other lists.
        rules_.Set({std::make_unique<UserListUrlAnalyzer>(settings, services_), CreateCache(settings)});
        QOR_TRACE(Tracer(), TraceLevel::Progress)
            << (settings.useVerdictCache ? "SetSettings: Using real cache." : "SetSettings: Using dummy cache.");
    }

    const Services services_;
    const qor::objptr_t<IUrlReputationRequester> requester_;
    qor::sync::Snapshot<Rules> rules_;
};

class WebSiteControlFactory : public qor::ObjectBase<IWebSiteControlFactory> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode CreateWebSiteControl(const WebSiteControlSettings* settings, const Services* services,
                                         IWebSiteControlSettings** out) override {
        return Boundary([&] {
            // Of the services, only the parser and the mask factory are required; without a
            // `hostResolver` the URL parser is handed null.
            qor::Check(settings && services && services->urlParser && services->maskFactory && out);
            *out = qor::CreateInstance<WebSiteControl>(Locator(), *settings, *services).detach();
        });
    }
};

}  // namespace

qor::ResultCode GetWebSiteControlFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<WebSiteControlFactory>(locator, out);
}

}  // namespace wd::services::web_site_control
