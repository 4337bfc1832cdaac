#include "api/http/scoped_filter_registrator.h"

#include "qor/services.h"

namespace traffic_processing::protocollers::http::pipeline {

ScopedFilterRegistrator::ScopedFilterRegistrator(qor::IServiceLocator* locator, const FilterRegistrationInfo& info,
                                                 IRequestFilterFactory* factory,
                                                 const ConnectionFilter& connectionFilter)
    : registry_(qor::GetInterface<IFilterRegistry>(locator)),
      registrar_(qor::Fetch(*registry_, &IFilterRegistry::GetRegistrar)),
      unregister_(&IFilterRegistrar::UnregisterRequestFilterFactory) {
    qor::CheckResult(registrar_->RegisterRequestFilterFactory(info, factory, &connectionFilter, &cookie_));
}

ScopedFilterRegistrator::ScopedFilterRegistrator(qor::IServiceLocator* locator, const FilterRegistrationInfo& info,
                                                 IResponseFilterFactory* factory,
                                                 const ConnectionFilter& connectionFilter)
    : registry_(qor::GetInterface<IFilterRegistry>(locator)),
      registrar_(qor::Fetch(*registry_, &IFilterRegistry::GetRegistrar)),
      unregister_(&IFilterRegistrar::UnregisterResponseFilterFactory) {
    qor::CheckResult(registrar_->RegisterResponseFilterFactory(info, factory, &connectionFilter, &cookie_));
}

ScopedFilterRegistrator& ScopedFilterRegistrator::operator=(ScopedFilterRegistrator other) noexcept {
    registry_.swap(other.registry_);
    registrar_.swap(other.registrar_);
    std::swap(unregister_, other.unregister_);
    std::swap(cookie_, other.cookie_);
    return *this;
}

ScopedFilterRegistrator::~ScopedFilterRegistrator() {
    if (registrar_) (*registrar_.*unregister_)(cookie_);
}

}  // namespace traffic_processing::protocollers::http::pipeline
