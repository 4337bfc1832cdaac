#pragma once

#include "facade_desktop/common/categorization_statistics_sink/categorization_statistics_sink_impl.h"

namespace wd::web_site_control {

using categorization::categorization_statistics_sink::WebSiteControlEventData;

/// The categorisation statistics of one session.
class StatisticsSinkHolder {
public:
    /// A sink that cannot be made, for instance when the host has no statistics sender, is traced; the session then
    /// keeps no statistics, and is judged as any other.
    StatisticsSinkHolder(qor::IServiceLocator* locator, const WebSiteControlEventData& data);

    /// For the categoriser to report to. Never null.
    categorizer::ICategorizationEvents2* GetEvents() const { return events_.get(); }

    /// A failed publication is only traced.
    void PublishStatistics() const;

private:
    void OpenSink(qor::IServiceLocator* locator, const WebSiteControlEventData& data);

    qor::objptr_t<qor::ITracer> tracer_;
    qor::objptr_t<categorizer::ICategorizationEvents2> sink_;    ///< Null when it could not be made.
    qor::objptr_t<categorizer::ICategorizationEvents2> events_;  ///< The sink, or one that forgets what it hears.
};

}  // namespace wd::web_site_control
