#include "facade_desktop/web_site_control_facade/session_factory.h"

#include <exception>
#include <optional>
#include <unordered_map>

#include "facade_desktop/web_site_control_facade/categorization/categorizer_wrapper.h"
#include "facade_desktop/web_site_control_facade/critical_content.h"
#include "facade_desktop/web_site_control_facade/dummy_session.h"
#include "facade_desktop/web_site_control_facade/proxy_session.h"
#include "internal/helpers/cloud/cloud_request_no_answer.h"
#include "internal/helpers/cloud/cloud_requester.h"
#include "internal/helpers/process_info/process_wrappers.h"
#include "qor/system/sync/snapshot.h"
#include "qor/text/cast.h"

namespace wd::web_site_control {
namespace {

using qor::TraceLevel;
namespace service = services::web_site_control;
namespace cloud = url_reputation::wcc;

struct UserServices {
    std::shared_ptr<const detail::StrictProhibitedCategorizer> strictCategorizer;
    qor::objptr_t<service::IWebSiteControlSessionFactory2> sessionFactory;
    qor::objptr_t<service::IWebSiteControlUrlAnalyzerFactory> urlAnalyzerFactory;
};

using Users = std::unordered_map<UserId, UserServices>;

class DummyEventsSink : public qor::SimpleObjectBase<IWebSiteControlEventsSink> {
public:
    qor::ResultCode OnVerdict(const VerdictEvent*) override { return qor::result::Ok; }
};

auto StrictSettingsOf(const WebSiteControlUserSettings& user) {
    return [&user](qor::TraceStream& stream) {
        stream << "{ "
               << " strictProhibitedCategories: ";
        for (const CategoryId id : user.strictProhibitedCategories) stream << "{ " << id << " } ";
        stream << " }";
    };
}

class WebSiteControl
    : public qor::ObjectBase<IWebSiteControlManager2, IWebSiteControlFacadeSessionFactory, IWebSiteControlUrlAnalyzer> {
public:
    WebSiteControl(qor::IServiceLocator* locator, const WebSiteControlFacadeSettings& settings,
                   const FacadeServices& services)
        : ObjectBase(locator),
          processes_(qor::GetInterface<app_ctrl::IProcessMonitor>(locator)),
          browserDetector_(qor::GetInterface<app_ctrl::IBrowserDetector>(locator)),
          cloudRequester_(helpers::CreateCloudRequester(locator, cloud::RequesterKind::Prefetch)),
          categorizer_(locator),
          eventsSink_(services.eventsSink ? services.eventsSink : qor::CreateSimpleObject<DummyEventsSink>()),
          services_{services.hostResolver, services.urlParser, services.maskFactory} {
        SetSettingsImpl(settings);
    }

    qor::ResultCode SetSettings(const WebSiteControlFacadeSettings* settings) override {
        return Boundary([&] {
            qor::Check(settings);
            SetSettingsImpl(*settings);
        });
    }

    qor::ResultCode CreateSession(const UserId& userId, const FacadeSessionRequest* request,
                                  IWebSiteControlFacadeSession** session) override {
        return Boundary([&] {
            qor::Check(request && session);
            std::exception_ptr browserCheckFailure;
            bool isEnabled = false;
            try {
                isEnabled = IsEnabledFor(request->processId);
            } catch (const std::exception&) {
                browserCheckFailure = std::current_exception();
            }
            const std::optional<UserServices> user = FindUserServices(userId);
            const bool isCritical = IsCriticalForProcessing(*request, Tracer());
            // The check is needed only for what the control would judge: a response of a user whom it does not
            // cover, or one that it leaves alone, is neither judged nor refused for it.
            if (browserCheckFailure && user && isCritical) std::rethrow_exception(browserCheckFailure);
            if (browserCheckFailure) TraceToleratedBrowserCheck(browserCheckFailure);
            if (isEnabled && user && isCritical) {
                *session = CreateProxySession(userId, *user, *request).detach();
                return;
            }
            QOR_TRACE(Tracer(), TraceLevel::Progress)
                << "Creation of web site control response session for url=" << request->url << " skipped:"
                << "; critical for processing=" << isCritical << "; user services found=" << user.has_value()
                << "; enabled for current session=" << isEnabled;
            *session = qor::CreateInstance<DummySession>(Locator()).detach();
        });
    }

    qor::ResultCode GetVerdict(const UserId& userId, const UrlVerdictRequest* request,
                               FacadeVerdict* verdict) override {
        return Boundary([&] {
            qor::Check(request && verdict);
            if (!IsEnabledFor(request->processId, userId)) {
                QOR_TRACE(Tracer(), TraceLevel::Progress)
                    << "Getting verdict by cloud web content categorizer for non-browser process skipped:"
                    << " url=" << request->url;
            } else if (FindUserServices(userId)) {
                helpers::SendCloudRequestNoAnswer(*cloudRequester_, qor::text::NarrowToWide(request->url));
            }
            *verdict = FinalAllowance();
        });
    }

private:
    void SetSettingsImpl(const WebSiteControlFacadeSettings& settings) {
        checkSessionEnabled_ = settings.checkSessionEnabled;
        Users users;
        for (const WebSiteControlUserSettings& user : settings.users) {
            if (users.contains(user.userId)) {
                QOR_TRACE(Tracer(), TraceLevel::Error)
                    << "WebSiteControl::SetSettingsImpl name duplicate: " << user.userId;
                throw qor::CheckResultFailedException(qor::result::AlreadyDone, u"a user twice in the settings");
            }
            users.emplace(user.userId, CreateUserService(user));
        }
        users_.Set(std::move(users));
        categorizer_.SetMode(MakeCategorizerMode(settings.categorizerModeFlag0, false));
    }

    UserServices CreateUserService(const WebSiteControlUserSettings& user) const {
        QOR_TRACE(Tracer(), TraceLevel::Progress)
            << "Create web site control service for user: " << user.userId << " Settings: " << StrictSettingsOf(user);
        const auto factory = qor::GetInterface<service::IWebSiteControlFactory>(Locator());
        const auto control =
            qor::Fetch(*factory, &service::IWebSiteControlFactory::CreateWebSiteControl, &user.settings, &services_);
        return {std::make_shared<detail::StrictProhibitedCategorizer>(user.strictProhibitedCategories),
                qor::query_interface_cast<service::IWebSiteControlSessionFactory2>(control),
                qor::query_interface_cast<service::IWebSiteControlUrlAnalyzerFactory>(control)};
    }

    std::optional<UserServices> FindUserServices(const UserId& userId) const {
        const std::shared_ptr<const Users> users = users_.Get();
        const auto found = users->find(userId);
        return found != users->end() ? std::optional(found->second) : std::nullopt;
    }

    /// Whether the process's traffic is judged. Raises when the browser check fails.
    bool IsEnabledFor(uint32_t processId) const {
        return !checkSessionEnabled_ || helpers::IsBrowserProcess(processId, *processes_, *browserDetector_);
    }

    /// The same, where a browser check that fails raises only for a user whom the control covers: it is no reason to
    /// judge, nor to refuse, the traffic of one whom it does not.
    bool IsEnabledFor(uint32_t processId, const UserId& userId) const {
        try {
            return IsEnabledFor(processId);
        } catch (const std::exception&) {
            if (FindUserServices(userId)) throw;
            TraceToleratedBrowserCheck(std::current_exception());
            return false;
        }
    }

    void TraceToleratedBrowserCheck(const std::exception_ptr& failure) const {
        try {
            std::rethrow_exception(failure);
        } catch (...) {
            qor::TraceCurrentExceptionToResult(Tracer(), "The browser check failed where no control needs it: ");
        }
    }

    qor::objptr_t<ProxySession> CreateProxySession(const UserId& userId, const UserServices& user,
                                                   const FacadeSessionRequest& request) const {
        StatisticsSinkHolder statistics(Locator(), {request.hostIp, {}});
        const service::SessionRequest serviceRequest{request.url, request.referer, request.processId,
                                                     request.contentBlockerSession.get()};
        auto serviceSession =
            qor::Fetch(*user.sessionFactory, &service::IWebSiteControlSessionFactory2::CreateSession, &serviceRequest,
                       categorizer_.CreateSession(request, statistics.GetEvents()).get());
        return ProxySession::Create(
            Locator(), request.url, userId,
            {std::move(serviceSession), eventsSink_, std::move(statistics), user.strictCategorizer});
    }

    const qor::objptr_t<app_ctrl::IProcessMonitor> processes_;
    const qor::objptr_t<app_ctrl::IBrowserDetector> browserDetector_;
    const qor::objptr_t<cloud::IUrlReputationRequester> cloudRequester_;
    CategorizerWrapper categorizer_;
    const qor::objptr_t<IWebSiteControlEventsSink> eventsSink_;
    const service::Services services_;

    std::atomic<bool> checkSessionEnabled_ = false;
    qor::sync::Snapshot<Users> users_;
};

class WebSiteControlFacadeFactory : public qor::ObjectBase<IWebSiteControlFactory2> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode CreateWebSiteControl(const WebSiteControlFacadeSettings* settings, const FacadeServices* services,
                                         qor::IObject** facade) override {
        return Boundary([&] {
            qor::Check(settings && services && facade);
            *facade = qor::CreateInstance<WebSiteControl>(Locator(), *settings, *services).detach()->Identity();
        });
    }
};

}  // namespace

qor::ResultCode GetWebSiteControlFacadeFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<WebSiteControlFacadeFactory>(locator, out);
}

}  // namespace wd::web_site_control
