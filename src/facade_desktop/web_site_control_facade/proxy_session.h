#pragma once

#include <memory>

#include "api/web_site_control/service.h"
#include "facade_desktop/web_site_control_facade/categorization/statistics_sink_holder.h"
#include "facade_desktop/web_site_control_facade/strict_prohibited_categorizer.h"
#include "qor/object.h"

namespace wd::web_site_control {

/// Stands before a session of the user's service. It marks what is strictly prohibited, reports the first final
/// verdict, and at its end has the statistics published.
class ProxySession : public qor::ObjectBase<IWebSiteControlFacadeSession> {
public:
    struct Collaborators {
        qor::objptr_t<services::web_site_control::IWebSiteControlSession> serviceSession;
        qor::objptr_t<IWebSiteControlEventsSink> eventsSink;
        StatisticsSinkHolder statistics;
        std::shared_ptr<const detail::StrictProhibitedCategorizer> strictCategorizer;
    };

    /// A verdict that is final from the start is reported before this returns.
    static qor::objptr_t<ProxySession> Create(qor::IServiceLocator* locator, const qor::String& url,
                                              const UserId& userId, Collaborators collaborators);

    qor::ResultCode ProcessData(const qor::ByteRange* data) override;
    qor::ResultCode EndOfData() override;
    qor::ResultCode GetVerdict(FacadeVerdict* verdict) override;

protected:
    ProxySession(qor::IServiceLocator* locator, qor::String url, UserId userId, Collaborators collaborators);
    ~ProxySession();

private:
    services::web_site_control::Verdict GetServiceVerdict() const;
    void FireOnFinalVerdictEventIfNeed();

    qor::objptr_t<services::web_site_control::IWebSiteControlSession> serviceSession_;
    qor::objptr_t<IWebSiteControlEventsSink> eventsSink_;
    const StatisticsSinkHolder statistics_;
    const std::shared_ptr<const detail::StrictProhibitedCategorizer> strictCategorizer_;
    const qor::String url_;
    const UserId userId_;
    bool eventFired_ = false;
};

}  // namespace wd::web_site_control
