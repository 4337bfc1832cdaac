#pragma once

#include <memory>

#include "api/app_content_categorizer.h"
#include "api/application_usage_control/additional_time_getter.h"
#include "api/application_usage_control/records.h"
#include "api/time_control.h"

// Application control for one user. Any thread.

namespace wd::application_usage_control {

struct IEventsSenderStateChecker : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x39e1696b;

    /// `Ok` when the start and the end of an application's sessions are to be reported, `False` when not.
    virtual qor::ResultCode CheckSenderState(bool recordApplicationUsage,
                                             const qor::Vector<fc::GUID>& parentsCategoryIds) = 0;
};

}  // namespace wd::application_usage_control

namespace wd::services {

struct IProcessController : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xb94e57b2;

    /// A process that has gone already is a success.
    virtual qor::ResultCode TerminateProcess(uint32_t processId) = 0;
};

}  // namespace wd::services

namespace wd::services::application_usage_control {

using ProcessIds = qor::Vector<uint32_t>;

enum class SessionEndKind : uint32_t { Normal = 0, Terminated = 3 };

struct ApplicationSessionInfo {
    fc::GUID sessionId;
    uint64_t applicationId = 0;
    qor::Hash16 applicationHash = {};
    CategoryIds parentsCategoryIds;
};

/// The events of an application session, which `Info` names. Times are in host form.
template <class Info>
struct ISessionEvents : qor::IObject {
    using DateTime = qor::datetime::DateTime;

    virtual qor::ResultCode ApplicationStartBlocked(const Info& info, const DateTime& startTime,
                                                    ApplicationRestriction restriction, const fc::GUID& eventId) = 0;
    virtual qor::ResultCode ApplicationSessionStarted(const Info& info, const DateTime& startTime,
                                                      ApplicationRestriction restriction, const fc::GUID& eventId) = 0;

    /// The warning.
    virtual qor::ResultCode BeforeApplicationSessionEnded(const Info& info, ApplicationRestriction restriction,
                                                          const DateTime& endTime) = 0;

    /// The final warning.
    virtual qor::ResultCode StartApplicationSessionEnding(const Info& info, const DateTime& endTime,
                                                          const ProcessIds& processIds,
                                                          ApplicationRestriction restriction) = 0;

    /// Withdraws the warnings.
    virtual qor::ResultCode StopApplicationSessionEnding(const Info& info, uint32_t wasTerminated) = 0;
    virtual qor::ResultCode ApplicationSessionEnded(const Info& info, const DateTime& startTime,
                                                    const DateTime& endTime, SessionEndKind kind,
                                                    ApplicationRestriction restriction, const fc::GUID& eventId) = 0;
};

struct IApplicationUsageControlEventsSink : ISessionEvents<ApplicationSessionInfo> {
    static constexpr qor::InterfaceId iid = 0xc98e0e3a;
};

/// All are required.
struct ServiceDependencies {
    qor::objptr_t<IApplicationUsageControlEventsSink> eventsSink;
    qor::objptr_t<time_control::IDateTimeProvider> dateTimeProvider;
    qor::objptr_t<time_control::ITimeCorrector> timeService;
    qor::objptr_t<IProcessController> processController;
    qor::objptr_t<app_content_categorizer::deterministic::IAppContentCategorizer> contentCategorizer;
    qor::objptr_t<parental_control::application_control::IApplicationBlockRequestResolver> blockRequestResolver;
    qor::objptr_t<wd::application_usage_control::IEventsSenderStateChecker> eventsSenderStateChecker;
    std::shared_ptr<AppAdditionalTimeUsedGetterForUser> additionalTimeUsedGetter;
};

struct IApplicationUsageControl : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x8848806d;

    /// Terminates the process if it may not start. Its time does not count until it is activated.
    virtual qor::ResultCode OnStartApplication(const ApplicationInfo& info) = 0;

    /// The process is in use from now on.
    virtual qor::ResultCode OnActivateApplication(const ApplicationInfo& info) = 0;

    /// The process has ended, or is no longer in use.
    virtual qor::ResultCode SaveApplicationUsedTime(const qor::Hash16& applicationHash, const uint64_t& applicationId,
                                                    uint32_t processId) = 0;

    /// The process was found running. If it may not, it gets a grace period.
    virtual qor::ResultCode OnDetectApplication(const ApplicationInfo& info) = 0;

    /// Accounts and checks every session, and returns the first failure.
    virtual qor::ResultCode CheckActivity() = 0;
};

struct IApplicationUsageControlManager : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x8126a884;

    virtual qor::ResultCode SetSettings(const ApplicationUsageControlSettings& settings) = 0;

    /// Appends to the applications that `context` holds. Releasing the service saves nothing.
    virtual qor::ResultCode SaveContext(ApplicationUsageControlContext* context) = 0;
};

struct IApplicationUsageControlFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x803493c4;

    /// A context of another day is dropped.
    virtual qor::ResultCode CreateApplicationUsageControl(const ServiceDependencies& dependencies,
                                                          const ApplicationUsageControlSettings& settings,
                                                          const ApplicationUsageControlContext& context,
                                                          IApplicationUsageControl** out) = 0;
};

}  // namespace wd::services::application_usage_control
