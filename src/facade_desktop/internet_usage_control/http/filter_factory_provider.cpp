#include "facade_desktop/internet_usage_control/http/filter_factory_provider.h"

#include "api/internet_usage_control.h"
#include "facade_desktop/helpers/http/blocking_filter.h"
#include "internal/helpers/pipeline/session_information.h"

namespace wd::internet_usage_control {
namespace {

using Services = helpers::FilterServices<IResponseProviderLocator>;

qor::TraceStream& operator<<(qor::TraceStream& stream, const InternetUsageControlVerdict& verdict) {
    return stream << "InternetUsageControlVerdict { recommendedAction = " << verdict.recommendedAction
                  << ", verdictReason = " << verdict.verdictReason << " }";
}

/// Keeps no verdict: each piece of a body counts as activity, and a long download ends when the time does.
template <class Session>
class FilterImpl : public helpers::BlockingFilter<Session, IResponseProviderLocator> {
public:
    FilterImpl(qor::IServiceLocator* locator, Session& session, qor::objptr_t<IInternetUsageControl> control,
               std::shared_ptr<const Services> services)
        : FilterImpl::BlockingFilter(locator, prefix_, session, std::move(services)), control_(std::move(control)) {}

    qor::ResultCode OnData(const qor::ByteRange*) override { return Check(); }
    qor::ResultCode OnEndOfData() override { return Check(); }

private:
    qor::ResultCode Check() {
        return this->Boundary([this] {
            const UserId& userId = this->GetUserId();
            QOR_TRACE(this->Tracer(), qor::TraceLevel::Progress)
                << "URL being analyzed: " << this->GetSession().GetUrl() << ", userId: " << userId;
            const auto verdict = qor::Fetch(*control_, &IInternetUsageControl::CheckSession, &userId);
            QOR_TRACE(this->Tracer(), qor::TraceLevel::Progress) << " Analysis verdict: " << verdict;
            if (verdict.recommendedAction == RecommendedAction::Block) this->Block(verdict);
        });
    }

    static inline helpers::FilterTracePrefix prefix_{
        std::same_as<Session, pipeline::IRequestFilterSession> ? "request_filter:" : "response_filter:"};

    const qor::objptr_t<IInternetUsageControl> control_;
};

class FilterFactoryProvider : public qor::ObjectBase<IFilterFactoryProvider> {
public:
    explicit FilterFactoryProvider(qor::IServiceLocator* locator)
        : ObjectBase(locator), services_(std::make_shared<Services>(locator)) {}

    qor::ResultCode GetRequestFilterFactory(IInternetUsageControl* control,
                                            pipeline::IRequestFilterFactory** out) override {
        return Boundary([&] { MakeFactory(control, out); });
    }

    qor::ResultCode GetResponseFilterFactory(IInternetUsageControl* control,
                                             pipeline::IResponseFilterFactory** out) override {
        return Boundary([&] { MakeFactory(control, out); });
    }

private:
    template <class Session>
    void MakeFactory(qor::objptr_t<IInternetUsageControl> control, pipeline::IFilterFactory<Session>** out) const {
        qor::Check(control);
        const auto create = [control, services = services_](const qor::ObjectRootEx& factory,
                                                            Session& session) -> qor::objptr_t<pipeline::IFilter> {
            if (!helpers::IsSessionToBeAnalyzed(helpers::GetSessionInformation(session).method)) return nullptr;
            return qor::CreateInstance<FilterImpl<Session>>(factory.Locator(), session, control, services);
        };
        helpers::MakeFilterFactory(Locator(), out, create);
    }

    const std::shared_ptr<const Services> services_;
};

}  // namespace

qor::ResultCode GetFilterFactoryProviderObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<FilterFactoryProvider>(locator, out);
}

}  // namespace wd::internet_usage_control
