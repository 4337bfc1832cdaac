#pragma once

#include <map>
#include <set>

#include "api/url_normalizer.h"
#include "api/web_site_control/categorizer.h"
#include "api/web_site_control/url_masks.h"
#include "facade_desktop/web_activity/web_activity.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"
#include "qor/system/sync/snapshot.h"

namespace wd::parental_control::web_activity {

using browser_integration::web_session_monitor::IWebSession;
using browser_integration::web_session_monitor::IWebSessionMonitorEvents2;

struct IWebSessionMonitorEventsManager : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x43b514d7;

    /// A white list that the host refuses leaves everything as it was.
    virtual qor::ResultCode SetSettings(const WebActivityUserSettings& settings) = 0;
    virtual qor::ResultCode ClearIgnoredRestrictions() = 0;
};

/// Turns what happens in one user's browsers into events for the product. Any thread. The host may keep it for as long
/// as it likes: once closed, it publishes nothing.
class WebSessionMonitorEvents : public qor::ObjectBase<IWebSessionMonitorEvents2, IWebSessionMonitorEventsManager> {
public:
    WebSessionMonitorEvents(qor::IServiceLocator* locator, const WebActivityUserSettings& settings,
                            qor::objptr_t<categorizer::IUrlCategorizer2> categorizer, EventSinks sinks);

    qor::ResultCode OnSessionActivated(IWebSession* session) override;
    qor::ResultCode OnSessionDeactivated(IWebSession* session) override;
    qor::ResultCode OnSessionCreated(IWebSession* session) override;
    qor::ResultCode OnSessionClosed(IWebSession* session) override;

    qor::ResultCode SetSettings(const WebActivityUserSettings& settings) override;
    qor::ResultCode ClearIgnoredRestrictions() override;

    /// Waits for the events under way. Later ones answer `NotInitialized`.
    void Close();

private:
    struct Rules {
        qor::objptr_t<url_mask_processing::IUrlMaskList> whiteList;
        CategoryIds denied;  // both ascending
        CategoryIds strictDenied;
    };

    Rules CompileRules(const WebActivityUserSettings& settings) const;
    CategoryIds Categorize(const qor::WString& url) const;
    CategoryIds GetPageCategories(const fc::GUID& sessionId, const qor::WString& url);
    WebActivityEvent DescribeActivity(IWebSession& session, const qor::WString& url, const CategoryIds& page) const;
    void ReportIgnoredRestriction(IWebSession& session, const qor::WString& domain, const WebActivityEvent& activity);

    template <class Sink, class Event>
    void Publish(Sink& sink, const Event& event) const;

    /// Runs `handle` unless closed, with a session that it may take for granted.
    template <class Step>
    qor::ResultCode Handle(IWebSession* session, const Step& handle);

    const UserId userId_;
    const qor::objptr_t<categorizer::IUrlCategorizer2> categorizer_;
    const EventSinks sinks_;
    const qor::objptr_t<network_services::IUrlNormalizer> normalizer_;  // required of the host, and only held
    qor::sync::Snapshot<Rules> rules_;

    // Held through each event, so that none publishes once `Close` has returned.
    qor::sync::CriticalSection eventsLock_;
    bool isClosed_ = false;

    qor::sync::CriticalSection pagesLock_;
    std::map<fc::GUID, CategoryIds> pageCategories_;

    qor::sync::CriticalSection domainsLock_;
    std::set<qor::WString> reportedDomains_;
};

}  // namespace wd::parental_control::web_activity
