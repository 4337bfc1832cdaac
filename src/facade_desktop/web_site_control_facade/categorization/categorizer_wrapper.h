#pragma once

#include <atomic>

#include "api/web_site_control/categorizer.h"
#include "api/web_site_control/facade.h"

namespace wd::web_site_control {

/// Opens sessions of the host's categoriser. Any thread.
class CategorizerWrapper {
public:
    explicit CategorizerWrapper(qor::IServiceLocator* locator);

    /// With `CategorizerMode::None`, as at first, sessions find nothing and the host is left alone.
    void SetMode(CategorizerMode mode) { mode_ = mode; }

    /// A session that the host cannot make is traced, and one that knows nothing stands in for it, so that the lists
    /// and the cache still judge. A lack of memory must never pass for an allowance, though: then the stand-in fails
    /// whatever they leave to it.
    qor::objptr_t<categorizer::ISession2> CreateSession(const FacadeSessionRequest& request,
                                                        categorizer::ICategorizationEvents2* events) const;

private:
    qor::objptr_t<categorizer::ISession2> CreateHostSession(const FacadeSessionRequest& request,
                                                            categorizer::ICategorizationEvents2* events,
                                                            CategorizerMode mode) const;

    const qor::objptr_t<qor::ITracer> tracer_;
    const qor::objptr_t<categorizer::ICategorizerSource> source_;
    std::atomic<CategorizerMode> mode_ = CategorizerMode::None;
};

}  // namespace wd::web_site_control
