#include "facade_desktop/parental_control_task/context/context_converters/application_usage_control.h"

namespace wd::parental_control::context_converters {
namespace {

using qor::datetime::DateTime;
using services::application_usage_control::ApplicationUsageSavedContext;
using services::application_usage_control::UserContexts;

uint32_t ToSeconds(DateTime time) {
    return static_cast<uint32_t>(time.ToUnixSeconds());
}

}  // namespace

UserContexts ToApplicationUsageControlContext(const qor::Vector<ApplicationControlUserContext>& stored) {
    UserContexts contexts;
    contexts.reserve(stored.size());
    for (const ApplicationControlUserContext& user : stored) {
        contexts.push_back({user.userSid, DateTime::FromUnixSeconds(user.dayStartTime), {}});
        for (const auto& [hash, usedTime, outage] : user.applications) {
            contexts.back().controlledApplicationContexts.push_back(
                {hash, usedTime,
                 outage == ApplicationUsageContext::NoOutage ? DateTime() : DateTime::FromUnixSeconds(outage)});
        }
    }
    return contexts;
}

qor::Vector<ApplicationControlUserContext> FromApplicationUsageControlContext(const UserContexts& contexts) {
    qor::Vector<ApplicationControlUserContext> stored;
    stored.reserve(contexts.size());
    for (const auto& user : contexts) {
        stored.push_back({user.userId, ToSeconds(user.currentDayStartTime), {}});
        for (const ApplicationUsageSavedContext& application : user.controlledApplicationContexts) {
            const DateTime outage = application.outageStartTime;
            stored.back().applications.push_back(
                {application.applicationHash, application.dayUsedTimeInSeconds,
                 outage.IsSet() ? ToSeconds(outage) : ApplicationUsageContext::NoOutage});
        }
    }
    return stored;
}

}  // namespace wd::parental_control::context_converters
