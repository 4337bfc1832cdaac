#include "facade_desktop/personal_info_control/http/filter_factory_provider.h"

#include "facade_desktop/helpers/word_control/request_reader.h"
#include "facade_desktop/personal_info_control/http/request_filter_impl.h"

namespace wd::personal_info_control {
namespace {

using Services = RequestFilterImpl::Services;

struct RequestFilterFactoryImpl {
    qor::objptr_t<pipeline::IFilter> operator()(const qor::ObjectRootEx& factory,
                                                pipeline::IRequestFilterSession& session) const {
        auto words = reader.OpenSession(*control, &IPersonalInfoControlSessionFactory::CreateSession, session);
        if (!words) return nullptr;
        return qor::CreateInstance<RequestFilterImpl>(factory.Locator(), session, services, std::move(words));
    }

    qor::objptr_t<IPersonalInfoControlSessionFactory> control;
    std::shared_ptr<const Services> services;
    helpers::word_control::RequestReader reader;
};

class FilterFactoryProvider : public qor::ObjectBase<IFilterFactoryProvider> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode GetRequestFilterFactory(IPersonalInfoControlSessionFactory* control,
                                            pipeline::IRequestFilterFactory** factory) override {
        return Boundary([&] {
            qor::Check(control);
            helpers::MakeFilterFactory(Locator(), factory, RequestFilterFactoryImpl{control, services_, reader_});
        });
    }

private:
    const std::shared_ptr<const Services> services_ = std::make_shared<const Services>(Locator());
    const helpers::word_control::RequestReader reader_{Locator(), "PersonalInfoSessionParams {"};
};

}  // namespace

qor::ResultCode GetFilterFactoryProviderObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<FilterFactoryProvider>(locator, out);
}

}  // namespace wd::personal_info_control
