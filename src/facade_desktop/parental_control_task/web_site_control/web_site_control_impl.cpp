#include "facade_desktop/parental_control_task/web_site_control/web_site_control_impl.h"

#include "facade_desktop/parental_control_task/run_locked.h"
#include "facade_desktop/parental_control_task/web_site_control/web_activity_event_sinks.h"
#include "facade_desktop/parental_control_task/web_site_control/web_site_control_tools.h"
#include "internal/helpers/host_resolver_relay/host_resolver_relay.h"
#include "internal/helpers/text/extract_domain.h"
#include "internal/helpers/user_info/principalid_converters.h"
#include "qor/rtl/scope_exit.h"
#include "qor/text/cast.h"

namespace wd::parental_control::web_site_control {
namespace {

using wd::web_site_control::UrlMaskSettings;
using wd::web_site_control::UrlMasksSettings;
using wd::web_site_control::WebSiteControlUserSettings;
using enum qor::TraceLevel;

/// The address of the page that the browser opens by itself, for a product that wants its denials left unreported.
constexpr std::string_view StartPageAddress = "";

constexpr helpers::host_resolver::ResolverConfiguration DnsConfiguration{5000};

constexpr uint32_t RequestFilterId = 0x01a39843;
constexpr uint32_t ResponseFilterId = 0x8fd6837c;
constexpr uint32_t RelatedResponseFilterId = 0xe204a9d1;
constexpr uint32_t RegistrationValue = 20;

/// Null when there is no such user.
template <class Users>
auto* FindUserSettings(Users& users, const UserId& userId) {
    const auto user = std::ranges::find(users, userId, &WebSiteControlUserSettings::userId);
    return user != users.end() ? user : nullptr;
}

bool ContainsUrlMask(const UrlMasksSettings& masks, const qor::WString& text) {
    return std::ranges::find(masks, text, &UrlMaskSettings::urlMask) != masks.end();
}

void AppendMissingMasks(const UrlMasksSettings& source, UrlMasksSettings& destination) {
    for (const UrlMaskSettings& mask : source) {
        if (!ContainsUrlMask(destination, mask.urlMask)) destination.push_back(mask);
    }
}

}  // namespace

WebSiteControl::WebSiteControl(qor::IServiceLocator* locator)
    : ObjectRootEx(locator),
      contentBlockerFactory_(qor::CreateSimpleObject<ContentBlockerFactory>(locator)),
      eventSink_(qor::CreateSimpleObject<WebSiteControlEventSink>(locator, StartPageAddress)),
      verdictFeedback_(
          qor::CreateSimpleObject<WebSiteControlVerdictFeedback>(locator, static_cast<IWhiteListExpander&>(*this))),
      facadeServices_{.eventsSink = eventSink_,
                      .hostResolver = helpers::host_resolver::CreateHostResolverRelay(locator, DnsConfiguration),
                      .urlParser = qor::GetInterface<url_mask_processing::IUrlParser>(locator),
                      .maskFactory = qor::GetInterface<url_mask_processing::IUrlMaskFactory>(locator)} {}

WebSiteControl::~WebSiteControl() {
    verdictFeedback_->Detach();
    Stop();
}

// Start, settings and stop

void WebSiteControl::Start(const WebSiteControlFacadeSettings& settings,
                           const ConnectionFilterRegistration& connectionFilter) {
    RunLocked(*this, lock_, [&] {
        UpdateFilters(settings, connectionFilter);
        isStarted_ = true;
        StartWebActivity();
        EnableContentBlocking();
        QOR_TRACE(Tracer(), Progress) << "wd::parental_control::web_site_control::WebSiteControl::Start"
                                      << " Web site control started";
    });
}

void WebSiteControl::SetSettings(const WebSiteControlFacadeSettings& settings,
                                 const ConnectionFilterRegistration& connectionFilter) {
    RunLocked(*this, lock_, [&] {
        if (!isStarted_) return;
        UpdateFilters(settings, connectionFilter);
        if (webActivity_) qor::CheckResult(webActivity_->SetSettings(ConvertToWebActivitySettings(settings)));
        EnableContentBlocking();
        QOR_TRACE(Tracer(), Progress) << "wd::parental_control::web_site_control::WebSiteControl::SetSettings"
                                      << " Web site control settings changed";
    });
}

void WebSiteControl::Stop() {
    const qor::sync::LockGuard guard(lock_);
    if (!std::exchange(isStarted_, false)) return;
    webActivity_.reset();
    UnregisterFilters();
    if (blockPages_) blockPages_->WithdrawPages();
    QOR_TRACE(Tracer(), Progress) << "wd::parental_control::web_site_control::WebSiteControl::Stop"
                                  << " Web site control stopped";
}

/// The settings are in force as soon as the filters have them, whatever fails afterwards: grants and logoffs hand
/// `settings_` to the facade again, and must not bring older ones back.
void WebSiteControl::UpdateFilters(const WebSiteControlFacadeSettings& settings,
                                   const ConnectionFilterRegistration& connectionFilter) {
    WebSiteControlFacadeSettings copy = settings;
    if (settings.users.empty()) {
        UnregisterFilters();
    } else if (!facade_ || connectionFilter != connectionFilter_) {
        RegisterFilters(settings, connectionFilter);
    } else {
        UpdateFacadeSettings(settings);
    }
    settings_ = std::move(copy);
}

/// Both filters or neither. Those registered before stay until the new ones are in place.
void WebSiteControl::RegisterFilters(const WebSiteControlFacadeSettings& settings,
                                     const ConnectionFilterRegistration& connectionFilter) {
    using namespace pipeline;

    const auto facade = CreateFacadeWebSiteControl(Locator(), MergeTemporaryWhiteLists(settings), facadeServices_);
    FilterFactoryServices services{.verdictFeedback = verdictFeedback_,
                                   .support = qor::GetInterface<IFilterSupport>(Locator())};
    services.responseProvider = BlockPages();
    const auto requestFactory = CreateRequestFilterFactory(Locator(), facade.get(), services);
    services.contentBlockerFactory = contentBlockerFactory_;
    const auto responseFactory = CreateResponseFilterFactory(Locator(), facade.get(), services);

    ScopedFilterRegistrator requestFilter(Locator(), {RequestFilterId, FilterMode::WebSiteRequest, RegistrationValue},
                                          requestFactory.get(), connectionFilter);
    ScopedFilterRegistrator responseFilter(
        Locator(), {ResponseFilterId, FilterMode::WebSiteResponse, RegistrationValue, {RelatedResponseFilterId}},
        responseFactory.get(), connectionFilter);

    requestFilter_ = std::move(requestFilter);
    responseFilter_ = std::move(responseFilter);
    connectionFilter_ = connectionFilter;
    facade_ = facade;
    QOR_TRACE(Tracer(), Progress) << " Web site control filters is registered";
}

void WebSiteControl::UnregisterFilters() {
    if (!facade_) return;
    requestFilter_ = {};
    responseFilter_ = {};
    connectionFilter_ = {};
    facade_.reset();
    QOR_TRACE(Tracer(), Progress) << " Web site control filters is unregistered";
}

const qor::objptr_t<TopPageResponseDetector>& WebSiteControl::BlockPages() {
    if (!blockPages_) blockPages_ = CreateResponseProvider(*this, eventSink_.get());
    return blockPages_;
}

void WebSiteControl::UpdateFacadeSettings(const WebSiteControlFacadeSettings& settings) {
    const WebSiteControlFacadeSettings merged = MergeTemporaryWhiteLists(settings);
    const auto manager = qor::query_interface_cast<wd::web_site_control::IWebSiteControlManager2>(facade_);
    qor::CheckResult(manager->SetSettings(&merged));
}

void WebSiteControl::StartWebActivity() {
    webActivity_ = web_activity::CreateWebActivity(Locator(), web_activity::CreateEventSinks(Locator()),
                                                   ConvertToWebActivitySettings(settings_));
}

void WebSiteControl::EnableContentBlocking() {
    std::vector<PrincipalId> users;
    for (const WebSiteControlUserSettings& user : settings_.users) {
        if (user.enabled) users.push_back(helpers::StringToPrincipalId(user.userId));
    }
    contentBlockerFactory_->EnableForUsers(users);
}

// Temporary white lists

void WebSiteControl::AddUrlToWhiteList(const UserId& userId, const qor::String& url) {
    RunLocked(*this, lock_, [&] {
        if (!isStarted_ || !settings_.isTemporaryWhiteListEnabled) {
            QOR_TRACE(Tracer(), Progress) << " No need to add url to temporary white list, isStarted=" << isStarted_
                                          << ", isTemporaryWhiteListEnabled=" << settings_.isTemporaryWhiteListEnabled;
        } else if (const auto* user = FindUserSettings(settings_.users, userId)) {
            AddDomainToWhiteList(*user, url);
        } else {
            QOR_TRACE(Tracer(), Warning) << "Unable to add url to white list due to settings for user '" << userId
                                         << "' are absent";
        }
    });
}

void WebSiteControl::AddDomainToWhiteList(const WebSiteControlUserSettings& user, const qor::String& url) {
    constexpr const char* Operation = "wd::parental_control::web_site_control::WebSiteControl::AddUrlToWhiteList";
    const qor::WString domain = ExtractDomain(qor::text::NarrowToWide(url));
    UrlMasksSettings& granted = temporaryWhiteLists_[user.userId];
    if (ContainsUrlMask(user.settings.whiteList, domain) || ContainsUrlMask(granted, domain)) {
        QOR_TRACE(Tracer(), Progress) << Operation << " Url domain is already whitelisted " << domain << " for url "
                                      << url << "; user " << user.userId;
        return;
    }

    QOR_TRACE(Tracer(), Progress) << Operation << " Add domain " << domain << " for url " << url << " to "
                                  << user.userId << " user's white list";
    granted.push_back({.needExpandMask = true, .urlMask = domain});

    // A mask that the facade did not take would pass for granted, and could fail every later settings change.
    qor::ScopeExit withdraw([&] { granted.erase(granted.end() - 1); });
    SetWhiteList(user.userId);
    withdraw.Dismiss();
}

void WebSiteControl::OnUserSessionDestroyed(const UserId& userId) {
    QOR_TRACE(Tracer(), Progress) << "wd::parental_control::web_site_control::WebSiteControl::OnUserSessionDestroyed"
                                  << " OnUserSessionDestroyed for userId: " << userId;
    Boundary([&] {
        const qor::sync::LockGuard guard(lock_);
        ClearTemporaryWhiteList(userId);
        SetWhiteList(userId);
    });
}

void WebSiteControl::ClearTemporaryWhiteList(const UserId& userId) {
    QOR_TRACE(Tracer(), Progress) << "wd::parental_control::web_site_control::WebSiteControl::ClearTemporaryWhiteList"
                                  << "Temporary whitelist cleaned up for userId: " << userId;
    temporaryWhiteLists_.erase(userId);
    if (webActivity_) webActivity_->ClearIgnoredRestrictions(userId);
}

void WebSiteControl::SetWhiteList(const UserId& userId) {
    if (!isStarted_ || !settings_.isTemporaryWhiteListEnabled || !FindUserSettings(settings_.users, userId)) return;
    QOR_TRACE(Tracer(), Progress) << "wd::parental_control::web_site_control::WebSiteControl::SetWhiteList"
                                  << "Whitelist updated for userId: " << userId;
    UpdateFacadeSettings(settings_);
}

/// Only as far as `settings` themselves allow them.
WebSiteControlFacadeSettings WebSiteControl::MergeTemporaryWhiteLists(WebSiteControlFacadeSettings settings) const {
    if (!settings.isTemporaryWhiteListEnabled) return settings;
    for (const auto& [userId, granted] : temporaryWhiteLists_) {
        if (auto* user = FindUserSettings(settings.users, userId))
            AppendMissingMasks(granted, user->settings.whiteList);
    }
    return settings;
}

}  // namespace wd::parental_control::web_site_control
