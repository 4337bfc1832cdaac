#pragma once

#include "api/task/settings.h"
#include "qor/interfaces.h"
#include "qor/services.h"

namespace app_core::task_manager::task {

struct ITask : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xa47bf9af;

    /// Loads the saved context and starts the controls. A failure leaves running what has started; call `Stop`.
    virtual qor::ResultCode Start() = 0;

    /// Stops whatever runs and saves the context.
    virtual qor::ResultCode Stop() = 0;
    QOR_UNUSED_SLOT(5)
    QOR_UNUSED_SLOT(6)
};

}  // namespace app_core::task_manager::task

namespace wd::parental_control {

struct ITaskConstruct : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x7142d722;

    /// Stores the settings with which the task will start.
    virtual qor::ResultCode Construct(const TaskSettings& settings) = 0;
};

struct ITaskSettings : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xe692fd7f;

    /// Stores the settings and applies them control by control. After a failure the later controls keep their old ones.
    virtual qor::ResultCode SetSettings(const TaskSettings& settings) = 0;
    QOR_UNUSED_SLOT(4)
};

/// The product's switches.
struct IHostOption : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x2b6ab0fb;

    enum class Option : uint32_t { PersonalInfoInTraces = 1 };

    /// `Ok` when the option is on.
    virtual qor::ResultCode IsEnabled(Option option, uint32_t reserved) = 0;
};

/// Whether traces may show personal data. Without the service they may not.
inline bool QueryHostOption(qor::IServiceLocator* locator) {
    const auto options = qor::TryGetInterface<IHostOption>(locator);
    return options && options->IsEnabled(IHostOption::Option::PersonalInfoInTraces, 0) == qor::result::Ok;
}

}  // namespace wd::parental_control
