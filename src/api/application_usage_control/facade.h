#pragma once

#include "api/application_usage_control/service.h"
#include "api/processes.h"

// Application control for all users. Any thread.

namespace wd::application_usage_control {

/// Its interfaces have the same names as the facade's, and other ids.
namespace service = services::application_usage_control;

struct ControlledApplicationEntry {
    service::ApplicationInfo applicationInfo;
    services::WeekSchedule weekSchedule;
    qor::Vector<services::DayLimit> weekLimits;
    bool recordApplicationUsage = false;
    bool askToBlock = false;
};

struct UserApplicationUsageSettings {
    UserId userId;
    qor::Vector<service::BlackApplicationSettings> blackApplications;
    qor::Vector<ControlledApplicationEntry> controlledApplications;
    bool enableAgeRequirements = false;
    uint8_t ageRequirements = 0;
    bool enableBlockedContentCategories = false;
    qor::Vector<uint32_t> blockedContentCategories;
    service::CategoryIds blockedAppCategories;

    /// The user's control was due before and could not begin: if it begins now, what runs is judged as started,
    /// without the notice of one found running. It means nothing for a user whose control runs.
    bool beginsLate = false;
};

struct ApplicationUsageSettings {
    uint32_t beforeCloseApplicationEventPeriodInSeconds = 600;
    uint32_t closeApplicationPeriodInSeconds = 120;
    qor::Vector<UserApplicationUsageSettings> users;
};

struct UserApplicationSessionInfo {
    fc::GUID sessionId;
    uint64_t applicationId = 0;
    qor::Hash16 applicationHash = {};
    UserId userId;
    service::CategoryIds parentsCategoryIds;
};

struct IApplicationUsageControlEventsSink : service::ISessionEvents<UserApplicationSessionInfo> {
    static constexpr qor::InterfaceId iid = 0xc00194f8;
};

/// All but `reserved` are required.
struct ApplicationUsageControlDependencies {
    qor::objptr_t<IApplicationUsageControlEventsSink> eventsSink;
    qor::objptr_t<time_control::IDateTimeProvider> dateTimeProvider;
    qor::objptr_t<time_control::ITimeCorrector> timeService;
    qor::objptr_t<app_ctrl::IProcessCategorizer> processCategorizer;
    qor::objptr_t<app_ctrl::IFileHashProvider> executableHasher;
    qor::objptr_t<app_ctrl::IReservedComponent> reserved;
    qor::objptr_t<services::app_content_categorizer::deterministic::IAppContentCategorizer> contentCategorizer;
    qor::objptr_t<parental_control::application_control::IApplicationBlockRequestResolver> blockRequestResolver;
    qor::objptr_t<IEventsSenderStateChecker> eventsSenderStateChecker;
    qor::objptr_t<parental_control::application_control::IAppAdditionalTimeUsedGetter> additionalTimeUsedGetter;
};

struct IApplicationUsageControlManager : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xbba9afa6;

    /// A user who leaves the settings keeps the day's usage. After a failure, what has been applied stays.
    virtual qor::ResultCode SetSettings(const ApplicationUsageSettings& settings) = 0;

    /// Of all users, in the settings or not. A failure leaves `context` as it was.
    virtual qor::ResultCode GetContext(service::UserContexts* context) = 0;
};

struct IApplicationUsageControl : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x5ca42eb2;

    virtual qor::ResultCode CheckActivity() = 0;

    /// Ends the process events, even when it fails. The owner calls it before the last release.
    virtual qor::ResultCode Stop() = 0;
};

struct IApplicationUsageControlFactoryConstruct : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xa3c1b16d;

    /// Whether applications whose activations the host reports use time only while they are active. At first, no.
    virtual qor::ResultCode Construct(const bool* useAppUsageEvents) = 0;
};

struct IApplicationUsageControlFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xbabb94e6;

    /// The facade follows processes from now on, those that run already included.
    virtual qor::ResultCode CreateApplicationUsageControl(const ApplicationUsageSettings& settings,
                                                          const ApplicationUsageControlDependencies& dependencies,
                                                          const service::UserContexts& context,
                                                          IApplicationUsageControl** out) = 0;
};

}  // namespace wd::application_usage_control
