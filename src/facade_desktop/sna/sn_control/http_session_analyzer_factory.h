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
    /// What `create` makes. Where it fails, the order of calls on the way that succeeds stays that of a session that
    /// is analysed: only then is the session's user asked for, and one whom the control does not cover gets an
    /// `Unanalysed` in its place. Where the user cannot be found, the failure stands.
    template <class Analyzer, class Unanalysed, class Create>
    qor::objptr_t<Analyzer> CreateAnalyzer(IHttpSessionProperties& properties, Create create) const;

    bool IsUncovered(IHttpSessionProperties& properties) const noexcept;

    Analysis ConnectAnalysis(sna_engine::IAnalysisContext& context, IHttpSessionProperties& properties) const;

    const qor::objptr_t<sna_engine::IAnalysisEngine> engine_;
    const std::shared_ptr<PerUserServices> users_;
};

}  // namespace wd::social_network_control
