/*
 * Gives the pipeline a factory that builds one filter for each request session. The provider gets
 * the process monitor from its locator once, and packs it with the caller's gate and a response
 * generator into a functor. When called, the functor creates a filter and at once lets it judge
 * the request's head.
 */
#include "facade_desktop/safe_search_control/http/filter_factory_provider.h"

#include "facade_desktop/safe_search_control/http/request_filter_impl.h"

namespace wd::safe_search_control {
namespace {

struct RequestFilterFactory {
    qor::objptr_t<pipeline::IFilter> operator()(const qor::ObjectRootEx& factory,
                                                pipeline::IRequestFilterSession& session) const {
        auto filter = qor::CreateInstance<RequestFilter>(factory.Locator(), session, gate, *processes, generator);
        // Runs on the finished object; if it raises, no filter is returned.
        filter->ProcessRequest();
        return filter;
    }

    qor::objptr_t<ISafeSearch> gate;
    qor::objptr_t<app_ctrl::IProcessMonitor> processes;
    wd::http::HttpResponseGenerator generator;
};

class FilterFactoryProvider : public qor::ObjectBase<IFilterFactoryProvider> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode GetRequestFilterFactory(ISafeSearch* gate, pipeline::IRequestFilterFactory** factory) override {
        return Boundary([&] {
            // Checked here, since the functor keeps the gate for later requests.
            qor::Check(gate);
            helpers::MakeFilterFactory(
                Locator(), factory, RequestFilterFactory{gate, processes_, wd::http::HttpResponseGenerator(Locator())});
        });
    }

private:
    const qor::objptr_t<app_ctrl::IProcessMonitor> processes_ = qor::GetInterface<app_ctrl::IProcessMonitor>(Locator());
};

}  // namespace

qor::ResultCode GetFilterFactoryProviderObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<FilterFactoryProvider>(locator, out);
}

}  // namespace wd::safe_search_control
