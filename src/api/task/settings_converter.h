#pragma once

#include "api/task/settings.h"
#include "api/varnel/task_records.h"

namespace wd::parental_control {

/// Between the product's records and the task's settings. The target is constructed by the caller, and after a failure
/// it is partly converted. Any thread, each with a target of its own.
struct ITaskVarnelSettingsConverter : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x38374b87;

    /// Fails at the first user whose id is no SID.
    virtual qor::ResultCode ConvertToTaskSettings(const varnel::cVnParentalControlTaskSettings* from,
                                                  TaskSettings* to) = 0;

    /// Leaves the host's own fields, and the headers of embedded records, untouched.
    virtual qor::ResultCode ConvertToVarnelRecords(const TaskSettings* from,
                                                   varnel::cVnParentalControlTaskSettings* to) = 0;
};

}  // namespace wd::parental_control
