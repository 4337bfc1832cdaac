#include "facade_desktop/sna/sn_control/http_session_analyzer_factory.h"

#include "facade_desktop/sna/sn_control/events_analyzer.h"
#include "internal/helpers/text/conversions.h"

namespace wd::social_network_control {
namespace {

using sna_engine::IAnalysisContext;
using sna_engine::IAnalysisEngine;

qor::String GetSessionUrl(IHttpSessionProperties& properties) {
    return helpers::ConvertUcs2ToUtf8(qor::Fetch(properties, &IHttpSessionProperties::GetUrl));
}

qor::String GetSessionField(IHttpSessionProperties& properties, const qor::String& name) {
    return qor::Fetch(properties, &IHttpSessionProperties::GetHeaderField, name);
}

HttpRequestDescription DescribeRequest(IHttpSessionProperties& properties) {
    return {.url = GetSessionUrl(properties),
            .contentType = GetSessionField(properties, "Content-Type"),
            .contentLength = GetSessionField(properties, "Content-Length"),
            .cookie = GetSessionField(properties, "Cookie"),
            .host = GetSessionField(properties, "Host"),
            .referer = GetSessionField(properties, "Referer")};
}

HttpResponseDescription DescribeResponse(IHttpSessionProperties& properties) {
    return {.url = GetSessionUrl(properties), .contentType = GetSessionField(properties, "Content-Type")};
}

}  // namespace

qor::ResultCode HttpSessionAnalyzerFactory::CreateRequestAnalyzer(IHttpSessionProperties* properties,
                                                                  IHttpRequestAnalyzer** out) {
    return Boundary([&] {
        qor::Check(properties && out);
        const auto context =
            qor::Fetch(*engine_, &IAnalysisEngine::CreateRequestAnalysis, DescribeRequest(*properties));
        *out = qor::CreateSimpleObject<HttpRequestAnalyzer>(Locator(), ConnectAnalysis(*context, *properties)).detach();
    });
}

qor::ResultCode HttpSessionAnalyzerFactory::CreateResponseAnalyzer(IHttpSessionProperties* properties,
                                                                   IHttpResponseAnalyzer** out) {
    return Boundary([&] {
        qor::Check(properties && out);
        const auto context =
            qor::Fetch(*engine_, &IAnalysisEngine::CreateResponseAnalysis, DescribeResponse(*properties));
        *out =
            qor::CreateSimpleObject<HttpResponseAnalyzer>(Locator(), ConnectAnalysis(*context, *properties)).detach();
    });
}

Analysis HttpSessionAnalyzerFactory::ConnectAnalysis(IAnalysisContext& context,
                                                     IHttpSessionProperties& properties) const {
    Analysis analysis{.properties = &properties,
                      .session = qor::Fetch(context, &IAnalysisContext::GetSession),
                      .collector = qor::CreateSimpleObject<DataCollector>(Locator())};
    qor::CheckResult(context.SetDataSink(analysis.collector.get()));

    const UserId user = qor::Fetch(properties, &IHttpSessionProperties::GetUserId);
    const auto events = qor::CreateSimpleObject<EventsAnalyzer>(Locator(), users_->GetEventsAnalyzer(user));
    qor::CheckResult(context.SetAnalysisEvents(events.get()));
    return analysis;
}

}  // namespace wd::social_network_control
