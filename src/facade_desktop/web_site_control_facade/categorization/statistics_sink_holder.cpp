#include "facade_desktop/web_site_control_facade/categorization/statistics_sink_holder.h"

#include "qor/services.h"
#include "qor/trace.h"

namespace wd::web_site_control {

using namespace categorization::categorization_statistics_sink;

StatisticsSinkHolder::StatisticsSinkHolder(qor::IServiceLocator* locator, const WebSiteControlEventData& data)
    : tracer_(qor::TryGetInterface<qor::ITracer>(locator)) {
    const auto sender = qor::GetInterface<IStatisticsSender>(locator);
    qor::CheckResult(CreateCategorizationStatisticsSink(locator, sender.get(), sink_.put()));
    qor::CheckResult(qor::query_interface_cast<IWebSiteControlEvents>(sink_)->OnWebSiteControlEvent(data));
}

void StatisticsSinkHolder::PublishStatistics() const {
    const qor::ResultCode result = qor::query_interface_cast<IStatisticsPublisher>(sink_)->PublishStatistics();
    if (qor::Succeeded(result)) return;
    QOR_TRACE(tracer_, qor::TraceLevel::Error) << "wd::web_site_control::StatisticsSinkHolder::PublishStatistics"
                                               << "PublishStatistics failed: " << result;
}

}  // namespace wd::web_site_control
