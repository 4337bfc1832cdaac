#pragma once

#include "api/application_usage_control/product.h"

namespace wd::services::application_usage_control {

class AppAdditionalTimeUsedGetterForUser {
public:
    using Getter = parental_control::application_control::IAppAdditionalTimeUsedGetter;

    AppAdditionalTimeUsedGetterForUser(qor::ITracer* tracer, qor::objptr_t<Getter> getter, PrincipalId userId)
        : tracer_(tracer), getter_(std::move(getter)), userId_(std::move(userId)) {}

    /// What the product has not reported before; the caller must keep it. Raises when the product fails.
    qor::datetime::Duration GetAdditionalTimeUsed(uint64_t applicationId) const;

private:
    const qor::objptr_t<qor::ITracer> tracer_;
    const qor::objptr_t<Getter> getter_;
    const PrincipalId userId_;
};

}  // namespace wd::services::application_usage_control
