#include "facade_desktop/parental_control_task/context/context_provider.h"

#include "facade_desktop/parental_control_task/application_usage_control/application_usage_control.h"
#include "facade_desktop/parental_control_task/context/context_converters/application_usage_control.h"
#include "facade_desktop/parental_control_task/context/context_converters/social_network_control.h"
#include "facade_desktop/parental_control_task/social_network_control/social_network_control.h"
#include "qor/services.h"
#include "qor/trace.h"

namespace wd::parental_control {

ContextProvider::ContextProvider(qor::IServiceLocator* locator, const TimedControls& controls)
    : tracer_(qor::GetInterface<qor::ITracer>(locator)), controls_(controls) {
    QOR_TRACE(tracer_, qor::TraceLevel::Progress) << "Brenmar Context Provider created";
}

TaskContext ContextProvider::GetContext() const {
    QOR_TRACE(tracer_, qor::TraceLevel::Progress) << "wd::parental_control::ContextProvider::GetContext";
    TaskContext context;
    // [computer: GetComputerControlContext(context);]

    GetApplicationUsageControlContext(context);

    // [computer: GetInternetUsageControlContext(context);]

    GetSocialNetworkControlContext(context);

    return context;
}

// [computer: definitions]

void ContextProvider::GetApplicationUsageControlContext(TaskContext& context) const {
    context.applicationControlContext =
        context_converters::FromApplicationUsageControlContext(controls_.subsystems.applicationUsage->GetContext());
}

void ContextProvider::GetSocialNetworkControlContext(TaskContext& context) const {
    if (const auto& control = controls_.subsystems.socialNetwork) {
        context.socialNetworkContext = context_converters::FromSocialNetworkControlContext(control->GetContext());
    } else {
        QOR_TRACE(tracer_, qor::TraceLevel::Warning) << "Social network control is not available";
    }
}

}  // namespace wd::parental_control
