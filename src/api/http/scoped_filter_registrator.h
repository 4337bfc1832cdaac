#pragma once

#include "api/http/pipeline.h"

namespace traffic_processing::protocollers::http::pipeline {

/// Keeps one filter factory registered, or none. Assigning a new registration to an old one unregisters the old one
/// after the new one is in place, so that no message slips through between them.
class ScopedFilterRegistrator {
public:
    using ConnectionFilter = IFilterRegistrar::ConnectionFilter;

    ScopedFilterRegistrator() = default;

    /// Both raise when the host has no registry, or refuses.
    ScopedFilterRegistrator(qor::IServiceLocator* locator, const FilterRegistrationInfo& info,
                            IRequestFilterFactory* factory, const ConnectionFilter& connectionFilter);
    ScopedFilterRegistrator(qor::IServiceLocator* locator, const FilterRegistrationInfo& info,
                            IResponseFilterFactory* factory, const ConnectionFilter& connectionFilter);

    ScopedFilterRegistrator(ScopedFilterRegistrator&&) = default;
    ScopedFilterRegistrator& operator=(ScopedFilterRegistrator other) noexcept;
    ~ScopedFilterRegistrator();

    explicit operator bool() const { return static_cast<bool>(registrar_); }

private:
    using Unregister = qor::ResultCode (IFilterRegistrar::*)(uint64_t);

    qor::objptr_t<IFilterRegistry> registry_;
    qor::objptr_t<IFilterRegistrar> registrar_;
    Unregister unregister_ = nullptr;
    uint64_t cookie_ = 0;
};

}  // namespace traffic_processing::protocollers::http::pipeline
