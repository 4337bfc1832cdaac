#pragma once

#include "api/web_site_control/categorizer.h"
#include "api/web_site_control/statistics.h"

namespace wd::categorization::categorization_statistics_sink {

/// What goes into every record of a session.
struct WebSiteControlEventData {
    qor::String hostIp;
    qor::String referer;
};

struct IWebSiteControlEvents : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xb95cbc88;

    virtual qor::ResultCode OnWebSiteControlEvent(const WebSiteControlEventData& data) = 0;
};

struct IStatisticsPublisher : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x0778d6c1;

    /// Tries each queued record once. `False` when some were refused; those wait for the next call.
    virtual qor::ResultCode PublishStatistics() = 0;
};

/// A sink that queues a record for each verdict of the categoriser's, and also answers the two ids above. Any thread.
/// `*out` must be null.
qor::ResultCode CreateCategorizationStatisticsSink(qor::IServiceLocator* locator, IStatisticsSender* sender,
                                                   categorizer::ICategorizationEvents2** out) noexcept;

}  // namespace wd::categorization::categorization_statistics_sink
