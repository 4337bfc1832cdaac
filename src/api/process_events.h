#pragma once

#include <array>

#include "api/processes.h"

// Events arrive on any thread, but never from inside `IProcess::Terminate`.

namespace app_ctrl {

struct IProcessMonitorEvents : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xb56b8ad2;

    virtual qor::ResultCode OnProcessStarting(IProcess* process) = 0;
    virtual qor::ResultCode OnProcessStarted(IProcess* process) = 0;

    /// The process can still be read.
    virtual qor::ResultCode OnProcessStopped(IProcess* process) = 0;
    virtual qor::ResultCode OnOtherProcessEvent(IProcess* process) = 0;
};

struct IProcessMonitorEventsSource : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xb5ca0316;

    virtual qor::ResultCode Subscribe(IProcessMonitorEvents* subscriber) = 0;
    virtual qor::ResultCode Unsubscribe(IProcessMonitorEvents* subscriber) = 0;
};

/// For some kinds of application the host can tell when they are in use, and not merely running.
struct IProcessUsageMonitorEvents : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x074f7d56;

    virtual qor::ResultCode OnProcessActivated(IProcess* process) = 0;
    virtual qor::ResultCode OnProcessDeactivated(IProcess* process) = 0;
};

struct IProcessUsageMonitor : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x56d76ed7;

    virtual qor::ResultCode Subscribe(IProcessUsageMonitorEvents* subscriber) = 0;
    virtual qor::ResultCode Unsubscribe(IProcessUsageMonitorEvents* subscriber) = 0;
};

struct IActivationProcessSource : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x2792d253;

    /// Over the processes of those kinds that are to count as in use.
    virtual qor::ResultCode CreateEnumerator(IEnumProcesses** processes) = 0;
};

/// The id of one of the categoriser's built-in categories.
constexpr fc::GUID BuiltInCategoryId(uint32_t number) {
    const auto byte = [number](int shift) { return static_cast<uint8_t>(number >> shift); };
    return {.data4 = {0, 0, 0, 0, byte(24), byte(16), byte(8), byte(0)}};
}

template <class... Numbers>
constexpr auto BuiltInCategoryIds(Numbers... numbers) {
    return std::array{BuiltInCategoryId(numbers)...};
}

inline constexpr fc::GUID GamesCategoryId = BuiltInCategoryId(0x42);

/// The categories that a parent can block, in the order in which they are shown.
inline constexpr auto ApplicationCategoryIds = BuiltInCategoryIds(0x16, 0x42, 0x19, 0x4b, 0x63, 0x4f, 0x59);

}  // namespace app_ctrl
