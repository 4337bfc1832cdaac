#include "facade_desktop/web_activity/web_session_monitor_events.h"

#include "internal/helpers/text/extract_domain.h"
#include "internal/helpers/web_categories/category_ids.h"
#include "qor/rtl/scope_exit.h"

namespace wd::parental_control::web_activity {
namespace {

using namespace url_mask_processing;
using enum qor::TraceLevel;

CategoryIds Sorted(CategoryIds ids) {
    std::ranges::sort(ids);
    return ids;
}

CategoryIds Without(const CategoryIds& ids, const CategoryIds& others) {
    CategoryIds difference;
    std::ranges::set_difference(ids, others, std::back_inserter(difference));
    return difference;
}

CategoryIds Common(const CategoryIds& ids, const CategoryIds& others) {
    CategoryIds intersection;
    std::ranges::set_intersection(ids, others, std::back_inserter(intersection));
    return intersection;
}

}  // namespace

WebSessionMonitorEvents::WebSessionMonitorEvents(qor::IServiceLocator* locator, const WebActivityUserSettings& settings,
                                                 qor::objptr_t<categorizer::IUrlCategorizer2> categorizer,
                                                 EventSinks sinks)
    : ObjectBase(locator),
      userId_(settings.userId),
      categorizer_(std::move(categorizer)),
      sinks_(std::move(sinks)),
      normalizer_(qor::GetInterface<network_services::IUrlNormalizer>(locator)),
      rules_(CompileRules(settings)) {}

// Settings

qor::ResultCode WebSessionMonitorEvents::SetSettings(const WebActivityUserSettings& settings) {
    return Boundary([&] { rules_.Set(CompileRules(settings)); });
}

WebSessionMonitorEvents::Rules WebSessionMonitorEvents::CompileRules(const WebActivityUserSettings& settings) const {
    qor::Vector<UrlMaskRecord> masks;
    for (const auto& mask : settings.whiteList) masks.push_back({mask.urlMask, mask.needExpandMask});
    return {.whiteList =
                qor::Fetch(*qor::GetInterface<IUrlMaskFactory>(Locator()), &IUrlMaskFactory::CreateMaskList, &masks),
            .denied = Sorted(settings.denyCategories),
            .strictDenied = Sorted(settings.strictProhibitedCategories)};
}

qor::ResultCode WebSessionMonitorEvents::ClearIgnoredRestrictions() {
    const qor::sync::LockGuard guard(domainsLock_);
    reportedDomains_.clear();
    return qor::result::Ok;
}

// Browser sessions

template <class Sink, class Event>
void WebSessionMonitorEvents::Publish(Sink& sink, const Event& event) const {
    const qor::ResultCode answer = sink.Publish(&event);
    if (qor::Failed(answer)) {
        QOR_TRACE(Tracer(), Warning) << "IWebActivityEventSink::Publish failed with code: "
                                     << qor::Formatted(answer, {.base = 16});
    }
}

void WebSessionMonitorEvents::Close() {
    const qor::sync::LockGuard guard(eventsLock_);
    isClosed_ = true;
}

template <class Step>
qor::ResultCode WebSessionMonitorEvents::Handle(IWebSession* session, const Step& handle) {
    const qor::sync::LockGuard guard(eventsLock_);
    if (isClosed_) return qor::result::NotInitialized;
    return Boundary([&] {
        qor::Check(session);
        handle(*session);
    });
}

qor::ResultCode WebSessionMonitorEvents::OnSessionCreated(IWebSession* session) {
    return Handle(session, [&](IWebSession& created) {
        const qor::WString url = qor::Fetch(created, &IWebSession::GetUrl);
        QOR_TRACE(Tracer(), Progress) << "Session created. URL: " << url;
    });
}

qor::ResultCode WebSessionMonitorEvents::OnSessionActivated(IWebSession* session) {
    return Handle(session, [&](IWebSession& activated) {
        const fc::GUID id = qor::Fetch(activated, &IWebSession::GetId);
        const qor::WString url = qor::Fetch(activated, &IWebSession::GetUrl);
        QOR_TRACE(Tracer(), Progress) << "Session activated. URL: " << url;

        const WebActivityEvent activity = DescribeActivity(activated, url, GetPageCategories(id, url));
        const qor::WString domain = web_site_control::ExtractDomain(url);
        if (!activity.deniedContentCategories.empty() && !activity.whiteListed) {
            ReportIgnoredRestriction(activated, domain, activity);
        }

        QOR_TRACE(Tracer(), Progress) << "Send StartWebActivityEvent";
        Publish(*sinks_.start, activity);
    });
}

qor::ResultCode WebSessionMonitorEvents::OnSessionDeactivated(IWebSession* session) {
    return Handle(session, [&](IWebSession& deactivated) {
        Publish(*sinks_.stop, StopWebActivityEvent{qor::Fetch(deactivated, &IWebSession::GetId)});
    });
}

qor::ResultCode WebSessionMonitorEvents::OnSessionClosed(IWebSession* session) {
    return Handle(session, [&](IWebSession& closed) {
        const fc::GUID id = qor::Fetch(closed, &IWebSession::GetId);
        const qor::sync::LockGuard guard(pagesLock_);
        pageCategories_.erase(id);
    });
}

/// A session keeps the categories of its first activation, even when its URL changes.
CategoryIds WebSessionMonitorEvents::GetPageCategories(const fc::GUID& sessionId, const qor::WString& url) {
    const qor::sync::LockGuard guard(pagesLock_);
    auto page = pageCategories_.find(sessionId);
    if (page == pageCategories_.end()) page = pageCategories_.emplace(sessionId, Categorize(url)).first;
    return page->second;
}

CategoryIds WebSessionMonitorEvents::Categorize(const qor::WString& url) const {
    const auto result = qor::Fetch(*categorizer_, &categorizer::IUrlCategorizer2::Categorize, url);
    CategoryIds ids;
    if (!result.isCategorized) return ids;
    for (const auto& entry : result.categories) ids.push_back(entry.id);
    services::web_site_control::NormalizeCloudCategoryIds(ids);
    return ids;
}

WebActivityEvent WebSessionMonitorEvents::DescribeActivity(IWebSession& session, const qor::WString& url,
                                                           const CategoryIds& page) const {
    const auto rules = rules_.Get();
    const bool whiteListed = qor::Fetch(*rules->whiteList, &IUrlMaskList::Match, url);
    const CategoryIds denied = Common(page, rules->denied);
    const CategoryIds strictDenied = Common(page, rules->strictDenied);
    return {.activityId = qor::Fetch(session, &IWebSession::GetId),
            .userId = userId_,
            .url = qor::Fetch(session, &IWebSession::GetPageUrl),
            .resourceTitle = qor::Fetch(session, &IWebSession::GetTitle),
            .allowedContentCategories = Without(Without(page, denied), strictDenied),
            .deniedContentCategories = whiteListed ? Without(denied, strictDenied) : denied,
            .strictDeniedContentCategories = whiteListed ? Without(strictDenied, denied) : strictDenied,
            .whiteListed = whiteListed};
}

/// Once for each domain. Whoever enters the domain reports it, and takes it out again if the report cannot be made.
void WebSessionMonitorEvents::ReportIgnoredRestriction(IWebSession& session, const qor::WString& domain,
                                                       const WebActivityEvent& activity) {
    {
        const qor::sync::LockGuard guard(domainsLock_);
        if (!reportedDomains_.insert(domain).second) return;
    }
    qor::ScopeExit withdraw([&] {
        const qor::sync::LockGuard guard(domainsLock_);
        reportedDomains_.erase(domain);
    });
    const RestrictionIgnoringEvent event{
        .pageData = qor::Fetch(session, &IWebSession::GetPageData),
        .url = activity.url,
        .resourceTitle = activity.resourceTitle,
        .allowedContentCategories = activity.allowedContentCategories,
        .deniedContentCategories = Without(activity.deniedContentCategories, activity.strictDeniedContentCategories),
        .strictDeniedContentCategories = activity.strictDeniedContentCategories};
    withdraw.Dismiss();

    QOR_TRACE(Tracer(), Progress) << "Send RestrictionIgnoringEvent";
    Publish(*sinks_.restriction, event);
}

}  // namespace wd::parental_control::web_activity
