#pragma once

#include "facade_desktop/sna/sn_control/http_analyzers.h"
#include "facade_desktop/sna/sn_control/per_user_services.h"

namespace wd::social_network_control {

/// Where a message of the pipeline's meets the engine, and the engine meets the service of the message's user.
class HttpSessionAnalyzerFactory : public qor::ObjectBase<IHttpSessionAnalyzerFactory> {
public:
    HttpSessionAnalyzerFactory(qor::IServiceLocator* locator, qor::objptr_t<sna_engine::IAnalysisEngine> engine,
                               std::shared_ptr<PerUserServices> users)
        : ObjectBase(locator), engine_(std::move(engine)), users_(std::move(users)) {}

    qor::ResultCode CreateRequestAnalyzer(IHttpSessionProperties* properties, IHttpRequestAnalyzer** out) override;
    qor::ResultCode CreateResponseAnalyzer(IHttpSessionProperties* properties, IHttpResponseAnalyzer** out) override;

private:
    Analysis ConnectAnalysis(sna_engine::IAnalysisContext& context, IHttpSessionProperties& properties) const;

    const qor::objptr_t<sna_engine::IAnalysisEngine> engine_;
    const std::shared_ptr<PerUserServices> users_;
};

}  // namespace wd::social_network_control
