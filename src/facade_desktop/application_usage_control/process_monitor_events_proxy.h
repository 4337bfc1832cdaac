#pragma once

#include "api/process_events.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::application_usage_control {

using ProcessPtr = qor::objptr_t<app_ctrl::IProcess>;

struct IProcessMonitorEventsReciever : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xf753aa33;

    /// `False` has the process terminated.
    virtual qor::ResultCode OnStartApplication(const ProcessPtr& process) = 0;
    virtual qor::ResultCode OnStopApplication(const ProcessPtr& process) = 0;
    virtual qor::ResultCode OnActivateApplication(const ProcessPtr& process) = 0;
    virtual qor::ResultCode OnDeactivateApplication(const ProcessPtr& process) = 0;
};

struct IRecieverResetter : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x168957b1;

    /// No event begins after this; one that has begun holds a reference to the receiver.
    virtual qor::ResultCode Reset() = 0;
};

/// What the host holds in place of the receiver, so that it keeps no receiver alive. `Reset` must come before the
/// receiver's last release.
class ProcessMonitorEventsProxy
    : public qor::ObjectBase<app_ctrl::IProcessMonitorEvents, app_ctrl::IProcessUsageMonitorEvents, IRecieverResetter> {
public:
    ProcessMonitorEventsProxy(qor::IServiceLocator* locator, IProcessMonitorEventsReciever* receiver)
        : ObjectBase(locator), receiver_(receiver) {}

    qor::ResultCode OnProcessStarting(app_ctrl::IProcess*) override { return qor::result::Ok; }
    qor::ResultCode OnProcessStarted(app_ctrl::IProcess* process) override;
    qor::ResultCode OnProcessStopped(app_ctrl::IProcess* process) override;
    qor::ResultCode OnOtherProcessEvent(app_ctrl::IProcess*) override { return qor::result::Ok; }
    qor::ResultCode OnProcessActivated(app_ctrl::IProcess* process) override;
    qor::ResultCode OnProcessDeactivated(app_ctrl::IProcess* process) override;
    qor::ResultCode Reset() override;

private:
    using Event = qor::ResultCode (IProcessMonitorEventsReciever::*)(const ProcessPtr&);

    qor::ResultCode Forward(Event event, app_ctrl::IProcess* process);

    qor::sync::CriticalSection lock_;
    IProcessMonitorEventsReciever* receiver_;
};

}  // namespace wd::application_usage_control
