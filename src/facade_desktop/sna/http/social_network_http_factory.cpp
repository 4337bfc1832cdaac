#include "facade_desktop/sna/http/social_network_http_factory.h"

#include "facade_desktop/sna/http/http_session_properties.h"
#include "facade_desktop/sna/http/social_network_filters.h"
#include "internal/helpers/pipeline/session_information.h"

namespace wd::social_network_control {
namespace {

using AnalyzerFactory = qor::objptr_t<IHttpSessionAnalyzerFactory>;
using FilterPtr = qor::objptr_t<pipeline::IFilter>;

bool IsChunkedTransfer(http::IMessageHeader& header) {
    qor::String encoding;
    return qor::Succeeded(header.GetField("Transfer-Encoding", &encoding)) &&
           qor::text::EqualsIgnoreCase(encoding, "chunked");
}

/// Null when the engine does not want the session.
template <class Filter, class Session, class Analyzer>
FilterPtr CreateFilter(qor::IServiceLocator* locator, Session& session, IHttpSessionAnalyzerFactory& analyzers,
                       qor::ResultCode (IHttpSessionAnalyzerFactory::*create)(IHttpSessionProperties*, Analyzer**)) {
    const auto properties = qor::CreateSimpleObject<HttpSessionPropertiesImpl<Session>>(locator, session);
    auto analyzer = qor::Fetch(analyzers, create, properties.get());
    if (!qor::Fetch(*analyzer, &Analyzer::IsProcessingAllowed)) return nullptr;
    return qor::CreateSimpleObject<Filter>(locator, std::move(analyzer), http::FilterSessionWrapper(session));
}

struct CreateRequestFilter {
    FilterPtr operator()(const qor::ObjectRootEx& factory, pipeline::IRequestFilterSession& session) const {
        if (!helpers::IsPostRequest(helpers::GetSessionInformation(session).method)) return nullptr;
        if (IsChunkedTransfer(*http::RequestSession(session).GetRequestHeader())) return nullptr;
        return CreateFilter<RequestFilterImpl>(factory.Locator(), session, *analyzers,
                                               &IHttpSessionAnalyzerFactory::CreateRequestAnalyzer);
    }

    AnalyzerFactory analyzers;
};

struct CreateResponseFilter {
    FilterPtr operator()(const qor::ObjectRootEx& factory, pipeline::IResponseFilterSession& session) const {
        return CreateFilter<ResponseFilterImpl>(factory.Locator(), session, *analyzers,
                                                &IHttpSessionAnalyzerFactory::CreateResponseAnalyzer);
    }

    AnalyzerFactory analyzers;
};

class SocialNetworkFilterFactoryImpl : public qor::ObjectBase<IFilterFactoryProvider> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode GetRequestFilterFactory(const AnalyzerFactory& analyzers,
                                            pipeline::IRequestFilterFactory** out) override {
        return MakeFactory(CreateRequestFilter{analyzers}, out);
    }

    qor::ResultCode GetResponseFilterFactory(const AnalyzerFactory& analyzers,
                                             pipeline::IResponseFilterFactory** out) override {
        return MakeFactory(CreateResponseFilter{analyzers}, out);
    }

private:
    template <class Create, class Factory>
    qor::ResultCode MakeFactory(Create create, Factory** out) const {
        return Boundary([&] {
            qor::Check(create.analyzers);
            helpers::MakeFilterFactory(Locator(), out, std::move(create));
        });
    }
};

}  // namespace

qor::ResultCode GetSocialNetworkFilterFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<SocialNetworkFilterFactoryImpl>(locator, out);
}

}  // namespace wd::social_network_control
