#pragma once

#include "facade_desktop/common/categorization_statistics_sink/categorization_statistics_sink_impl.h"

namespace wd::web_site_control {

using categorization::categorization_statistics_sink::WebSiteControlEventData;

/// The categorisation statistics of one session.
class StatisticsSinkHolder {
public:
    /// Raises when the host has no statistics sender.
    StatisticsSinkHolder(qor::IServiceLocator* locator, const WebSiteControlEventData& data);

    /// For the categoriser to report to.
    categorizer::ICategorizationEvents2* GetEvents() const { return sink_.get(); }

    /// A failed publication is only traced.
    void PublishStatistics() const;

private:
    qor::objptr_t<categorizer::ICategorizationEvents2> sink_;
    qor::objptr_t<qor::ITracer> tracer_;
};

}  // namespace wd::web_site_control
