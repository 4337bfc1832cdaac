#pragma once

#include "computer_control/events.h"
#include "computer_control/records.h"

namespace wd::parental_control::computer_control {

/// Limits how long and when each user may be at the computer. Any thread. Each operation answers true, or raises when
/// the clock fails.
class IComputerControl {
public:
    /// While stopped, they are only stored.
    virtual bool SetSettings(const ComputerControl::UserSettingsMap& settings) = 0;

    /// To be called every few seconds: warns, and locks.
    virtual bool CheckActivity() = 0;
    virtual bool SetState(ComputerControl::ControlState state) = 0;
    virtual bool SetContext(const ComputerControl::UserContextMap& context) = 0;

    /// What `SetContext` gave, brought up to date for the users who have been at the computer since.
    virtual bool GetContext(ComputerControl::UserContextMap& context) = 0;

    /// Before the first start it reaches nobody.
    virtual bool PostEvent(const ComputerControl::CBaseEvent& event) = 0;

    virtual ~IComputerControl() = default;
};

}  // namespace wd::parental_control::computer_control
