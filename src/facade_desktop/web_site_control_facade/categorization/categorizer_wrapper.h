#pragma once

#include <atomic>

#include "api/web_site_control/categorizer.h"
#include "api/web_site_control/facade.h"

namespace wd::web_site_control {

/// Opens sessions of the host's categoriser. Any thread; a failure of the host's raises.
class CategorizerWrapper {
public:
    explicit CategorizerWrapper(qor::IServiceLocator* locator);

    /// With `CategorizerMode::None`, as at first, sessions find nothing and the host is left alone.
    void SetMode(CategorizerMode mode) { mode_ = mode; }

    qor::objptr_t<categorizer::ISession2> CreateSession(const FacadeSessionRequest& request,
                                                        categorizer::ICategorizationEvents2* events) const;

private:
    const qor::objptr_t<categorizer::ICategorizerSource> source_;
    std::atomic<CategorizerMode> mode_ = CategorizerMode::None;
};

}  // namespace wd::web_site_control
