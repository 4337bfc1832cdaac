#include "facade_desktop/parental_control_task/context/context_provider.h"

#include "computer_control/computer_control.h"
#include "facade_desktop/parental_control_task/application_usage_control/application_usage_control.h"
#include "facade_desktop/parental_control_task/context/context_converters/application_usage_control.h"
#include "facade_desktop/parental_control_task/context/context_converters/computer_control.h"
#include "facade_desktop/parental_control_task/context/context_converters/internet_usage_control.h"
#include "facade_desktop/parental_control_task/context/context_converters/social_network_control.h"
#include "facade_desktop/parental_control_task/internet_usage_control/internet_usage_control_impl.h"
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
    GetComputerControlContext(context);
    GetApplicationUsageControlContext(context);
    GetInternetUsageControlContext(context);
    GetSocialNetworkControlContext(context);
    return context;
}

void ContextProvider::GetComputerControlContext(TaskContext& context) const {
    ComputerControl::UserContextMap users;
    controls_.computer.GetContext(users);
    context_converters::FromComputerControlContext(users, context);
}

void ContextProvider::GetInternetUsageControlContext(TaskContext& context) const {
    if (!controls_.internetUsage) {
        QOR_TRACE(tracer_, qor::TraceLevel::Warning) << "Internet usage control is not available";
        return;
    }
    wd::internet_usage_control::UserContextList users;
    controls_.internetUsage->GetContext(users);
    context.internetControlContext = context_converters::FromInternetUsageControlContext(users);
}

void ContextProvider::GetApplicationUsageControlContext(TaskContext& context) const {
    context.applicationControlContext =
        context_converters::FromApplicationUsageControlContext(controls_.subsystems.applicationUsage->GetContext());
}

void ContextProvider::GetSocialNetworkControlContext(TaskContext& context) const {
    if (const auto& control = controls_.subsystems.socialNetwork) {
        context.socialNetworkContext =
            context_converters::FromSocialNetworkControlContext(control->GetContext(), tracer_.get());
    } else {
        QOR_TRACE(tracer_, qor::TraceLevel::Warning) << "Social network control is not available";
    }
}

}  // namespace wd::parental_control
