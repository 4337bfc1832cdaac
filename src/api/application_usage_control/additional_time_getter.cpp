/*
 * Asks the product for one user's additional use of an application, and traces it when there is
 * any.
 */
#include "api/application_usage_control/additional_time_getter.h"

#include "qor/services.h"
#include "qor/trace.h"

namespace wd::services::application_usage_control {

using qor::datetime::Duration;

Duration AppAdditionalTimeUsedGetterForUser::GetAdditionalTimeUsed(uint64_t applicationId) const {
    const Duration used = qor::Fetch(*getter_, &Getter::GetAdditionalTimeUsed, applicationId, userId_);
    if (used > Duration::zero()) {
        // Only the trace is cut to whole seconds: 1.5 seconds is traced as 1, and the caller gets
        // the full duration.
        QOR_TRACE(tracer_, qor::TraceLevel::Progress)
            << "IAppAdditionalTimeUsedGetter returned " << duration_cast<std::chrono::seconds>(used).count()
            << " additional seconds for appId: " << applicationId;
    }
    return used;
}

}  // namespace wd::services::application_usage_control
