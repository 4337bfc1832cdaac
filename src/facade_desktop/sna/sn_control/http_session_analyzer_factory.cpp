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

/// The analyser of a message that the engine could not take up, of a user whom social-network control does not cover:
/// it allows no processing, so that the filter declines the message, which goes on as it is.
template <class Interface>
class UnanalysedBase : public qor::ObjectBase<Interface> {
public:
    using UnanalysedBase::ObjectBase::ObjectBase;

    qor::ResultCode IsProcessingAllowed(bool* allowed) final {
        return this->Boundary([&] {
            qor::Check(allowed);
            *allowed = false;
        });
    }

protected:
    static constexpr qor::ResultCode Refused = qor::result::Unexpected;  ///< Whoever asks was told not to.
};

class UnanalysedRequest : public UnanalysedBase<IHttpRequestAnalyzer> {
public:
    using UnanalysedBase::UnanalysedBase;

    qor::ResultCode ProcessData(const qor::ByteRange*, qor::Bytes*) override { return Refused; }
};

class UnanalysedResponse : public UnanalysedBase<IHttpResponseAnalyzer> {
public:
    using UnanalysedBase::UnanalysedBase;

    qor::ResultCode ProcessData(const qor::ByteRange*, ResponseDataResult*) override { return Refused; }
    qor::ResultCode ProcessEndOfData(qor::Bytes*) override { return Refused; }
};

}  // namespace

qor::ResultCode HttpSessionAnalyzerFactory::CreateRequestAnalyzer(IHttpSessionProperties* properties,
                                                                  IHttpRequestAnalyzer** out) {
    return Boundary([&] {
        qor::Check(properties && out);
        *out =
            CreateAnalyzer<IHttpRequestAnalyzer, UnanalysedRequest>(*properties, [&] {
                const auto context =
                    qor::Fetch(*engine_, &IAnalysisEngine::CreateRequestAnalysis, DescribeRequest(*properties));
                return qor::CreateSimpleObject<HttpRequestAnalyzer>(Locator(), ConnectAnalysis(*context, *properties));
            }).detach();
    });
}

qor::ResultCode HttpSessionAnalyzerFactory::CreateResponseAnalyzer(IHttpSessionProperties* properties,
                                                                   IHttpResponseAnalyzer** out) {
    return Boundary([&] {
        qor::Check(properties && out);
        *out =
            CreateAnalyzer<IHttpResponseAnalyzer, UnanalysedResponse>(*properties, [&] {
                const auto context =
                    qor::Fetch(*engine_, &IAnalysisEngine::CreateResponseAnalysis, DescribeResponse(*properties));
                return qor::CreateSimpleObject<HttpResponseAnalyzer>(Locator(), ConnectAnalysis(*context, *properties));
            }).detach();
    });
}

template <class Analyzer, class Unanalysed, class Create>
qor::objptr_t<Analyzer> HttpSessionAnalyzerFactory::CreateAnalyzer(IHttpSessionProperties& properties,
                                                                   Create create) const {
    try {
        return create();
    } catch (const std::exception&) {
        if (!IsUncovered(properties)) throw;
        qor::TraceCurrentExceptionToResult(Tracer(), "The session is not analysed, as no control needs it: ");
        return qor::CreateSimpleObject<Unanalysed>(Locator());
    }
}

bool HttpSessionAnalyzerFactory::IsUncovered(IHttpSessionProperties& properties) const noexcept {
    qor::WString user;
    return qor::Succeeded(properties.GetUserId(&user)) && !users_->IsControlled(user);
}

Analysis HttpSessionAnalyzerFactory::ConnectAnalysis(IAnalysisContext& context,
                                                     IHttpSessionProperties& properties) const {
    Analysis analysis{.properties = &properties,
                      .session = qor::Fetch(context, &IAnalysisContext::GetSession),
                      .collector = qor::CreateSimpleObject<DataCollector>(Locator())};
    qor::CheckResult(context.SetDataSink(analysis.collector.get()));

    const UserId user = qor::Fetch(properties, &IHttpSessionProperties::GetUserId);
    auto [analyzer, isControlled] = users_->GetEventsAnalyzer(user);
    const auto events = qor::CreateSimpleObject<EventsAnalyzer>(Locator(), std::move(analyzer), isControlled);
    qor::CheckResult(context.SetAnalysisEvents(events.get()));
    return analysis;
}

}  // namespace wd::social_network_control
