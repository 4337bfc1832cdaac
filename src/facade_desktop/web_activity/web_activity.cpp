#include "facade_desktop/web_activity/web_activity.h"

#include <map>

#include "facade_desktop/web_activity/web_activity_user_service.h"

namespace wd::parental_control::web_activity {
namespace {

using namespace wd::categorizer;
using enum qor::TraceLevel;

struct UrlCategorizerDummy : qor::SimpleObjectBase<IUrlCategorizer2> {
    qor::ResultCode Categorize(const qor::WString&, CategorizationResult* result) override {
        *result = {};
        return qor::result::Ok;
    }
};

struct UrlCategorizerEventsDummy : qor::SimpleObjectBase<ICategorizationEvents2> {
    qor::ResultCode VerdictProvided(const CategorizationVerdictEvent&) override { return qor::result::Ok; }
};

qor::objptr_t<IUrlCategorizer2> CreateCategorizer(qor::IServiceLocator* locator, CategorizerMode mode) {
    if (mode == CategorizerMode::None) return qor::CreateSimpleObject<UrlCategorizerDummy>();

    const auto source = qor::GetInterface<ICategorizerSource>(locator, ICategorizerSource::WebActivityInstance);
    const auto factory = qor::Fetch(*source, &ICategorizerSource::GetUrlCategorizerFactory);
    const auto events = qor::CreateSimpleObject<UrlCategorizerEventsDummy>();
    return qor::Fetch(*factory, &IUrlCategorizerFactory::CreateUrlCategorizer, mode, events.get());
}

class WebActivity : public qor::ObjectBase<IWebActivity> {
public:
    WebActivity(qor::IServiceLocator* locator, EventSinks sinks, const WebActivitySettings& settings)
        : ObjectBase(locator), sinks_(std::move(sinks)) {
        Apply(settings);
    }

    qor::ResultCode SetSettings(const WebActivitySettings& settings) override {
        return Boundary([&] { Apply(settings); });
    }

    qor::ResultCode ClearIgnoredRestrictions(const UserId& userId) override {
        return Boundary([&] {
            const auto service = userServices_.find(userId);
            if (service == userServices_.end()) return qor::result::UnspecifiedError;
            service->second.ClearIgnoredRestrictions();
            return qor::result::Ok;
        });
    }

private:
    void Apply(const WebActivitySettings& settings) {
        UpdateSharedObjects(settings);
        for (const WebActivityUserSettings& user : settings.users) {
            if (const auto service = userServices_.find(user.userId); service != userServices_.end()) {
                service->second.SetSettings(user);
            } else {
                CreateUserService(user);
            }
        }
        RemoveUnusedUserServices(settings);
    }

    void UpdateSharedObjects(const WebActivitySettings& settings) {
        if (settings.users.empty()) {
            monitor_.reset();
            categorizer_.reset();
            return;
        }
        if (!monitor_) monitor_ = qor::GetInterface<IWebSessionMonitor>(Locator());
        if (!categorizer_) {
            categorizer_ =
                CreateCategorizer(Locator(), wd::web_site_control::MakeCategorizerMode(settings.categorizerModeFlag0,
                                                                                       settings.categorizerModeFlag2));
        }
    }

    void CreateUserService(const WebActivityUserSettings& user) {
        QOR_TRACE(Tracer(), Progress) << "wd::parental_control::web_activity::WebActivity::CreateUserService"
                                      << "(userId=" << user.userId << ")";
        const auto events = qor::CreateSimpleObject<WebSessionMonitorEvents>(Locator(), user, categorizer_, sinks_);
        userServices_.try_emplace(user.userId, user.userId, events, monitor_);
    }

    void RemoveUnusedUserServices(const WebActivitySettings& settings) {
        std::erase_if(userServices_, [&](const auto& service) {
            const UserId& userId = service.first;
            if (std::ranges::count(settings.users, userId, &WebActivityUserSettings::userId) != 0) return false;
            QOR_TRACE(Tracer(), Progress) << "wd::parental_control::web_activity::WebActivity::RemoveUnusedUserServices"
                                          << "(userId=" << userId << ")";
            return true;
        });
    }

    const EventSinks sinks_;

    // Null while there are no users.
    qor::objptr_t<IWebSessionMonitor> monitor_;
    qor::objptr_t<IUrlCategorizer2> categorizer_;

    std::map<UserId, WebActivityUserService> userServices_;
};

}  // namespace

qor::objptr_t<IWebActivity> CreateWebActivity(qor::IServiceLocator* locator, EventSinks sinks,
                                              const WebActivitySettings& settings) {
    return qor::CreateSimpleObject<WebActivity>(locator, std::move(sinks), settings);
}

}  // namespace wd::parental_control::web_activity
