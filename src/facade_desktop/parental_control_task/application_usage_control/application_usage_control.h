#pragma once

#include <optional>

#include "api/application_usage_control/facade.h"
#include "api/task/settings.h"
#include "internal/helpers/time_control/kept_host_times.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::parental_control::application_usage_control {

namespace facade = wd::application_usage_control;
using facade::ApplicationUsageSettings;
using services::application_usage_control::UserContexts;

/// The users for whom application control is switched on.
ApplicationUsageSettings ConvertSettings(const TaskSettings& settings);

/// Runs a facade while anybody is controlled, and keeps the users' usage while nobody is. Any thread. Failures raise.
class ApplicationUsageControl : private qor::ObjectRootEx {
public:
    ApplicationUsageControl(qor::IServiceLocator* locator, application_control::BlockRequestContext blockRequestContext)
        : ObjectRootEx(locator), blockRequestContext_(std::move(blockRequestContext)) {}

    /// Saves nothing.
    ~ApplicationUsageControl();

    void Start(const ApplicationUsageSettings& settings, const UserContexts& context, uint32_t ratingSystem);
    void SetSettings(const ApplicationUsageSettings& settings, uint32_t ratingSystem);
    void CheckActivity();

    /// The settings could not be applied when they were due: the users whose control the next settings begin, in a
    /// facade made for them or in the one that runs, begin late.
    void BeginLate();
    UserContexts GetContext() const;
    UserContexts Stop();

private:
    /// The rating system whose databases a facade needs, if any.
    using Ratings = std::optional<uint32_t>;

    void CreateControl(const ApplicationUsageSettings& settings, Ratings ratings);
    void ReleaseControl();
    void KeepContext(UserContexts context);
    UserContexts KeptContext() const;
    /// The trusted clock now; none where the host fails.
    std::optional<helpers::KeptHostTimes::Reading> ReadClock() const;

    const application_control::BlockRequestContext blockRequestContext_;

    mutable qor::sync::CriticalSection lock_;
    qor::objptr_t<facade::IApplicationUsageControl> control_;
    Ratings ratingsInUse_;
    UserContexts context_;              // stale while a facade runs
    helpers::KeptHostTimes keptTimes_;  // of `context_`
    bool beginsLate_ = false;           // control that was due could not begin
};

}  // namespace wd::parental_control::application_usage_control
