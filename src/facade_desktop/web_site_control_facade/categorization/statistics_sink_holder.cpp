#include "facade_desktop/web_site_control_facade/categorization/statistics_sink_holder.h"

#include "qor/object.h"
#include "qor/services.h"
#include "qor/trace.h"

namespace wd::web_site_control {
namespace {

using namespace categorization::categorization_statistics_sink;

class ForgottenEvents : public qor::SimpleObjectBase<categorizer::ICategorizationEvents2> {
public:
    qor::ResultCode VerdictProvided(const categorizer::CategorizationVerdictEvent&) override { return qor::result::Ok; }
};

}  // namespace

StatisticsSinkHolder::StatisticsSinkHolder(qor::IServiceLocator* locator, const WebSiteControlEventData& data)
    : tracer_(qor::TryGetInterface<qor::ITracer>(locator)) {
    const qor::ResultCode result = qor::Boundary(nullptr, [&] { OpenSink(locator, data); });
    if (qor::Succeeded(result)) {
        events_ = sink_;
        return;
    }
    sink_.reset();
    QOR_TRACE(tracer_, qor::TraceLevel::Warning)
        << "wd::web_site_control::StatisticsSinkHolder::StatisticsSinkHolder"
        << " No categorization statistics for the session: " << qor::FormatSpec{.base = 16} << result;
    events_ = qor::CreateSimpleObject<ForgottenEvents>();
}

void StatisticsSinkHolder::OpenSink(qor::IServiceLocator* locator, const WebSiteControlEventData& data) {
    const auto sender = qor::GetInterface<IStatisticsSender>(locator);
    qor::CheckResult(CreateCategorizationStatisticsSink(locator, sender.get(), sink_.put()));
    qor::CheckResult(qor::query_interface_cast<IWebSiteControlEvents>(sink_)->OnWebSiteControlEvent(data));
}

void StatisticsSinkHolder::PublishStatistics() const {
    if (!sink_) return;
    const qor::ResultCode result = qor::query_interface_cast<IStatisticsPublisher>(sink_)->PublishStatistics();
    if (qor::Succeeded(result)) return;
    QOR_TRACE(tracer_, qor::TraceLevel::Error) << "wd::web_site_control::StatisticsSinkHolder::PublishStatistics"
                                               << "PublishStatistics failed: " << result;
}

}  // namespace wd::web_site_control
