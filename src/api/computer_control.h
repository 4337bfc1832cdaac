#pragma once

#include "api/users.h"
#include "qor/interfaces.h"
#include "qor/system/datetime/datetime.h"
#include "qor/types/optional.h"

// What computer control tells the product, and asks of it. All of these calls are made with the control's locks held:
// the product must not report a session event from inside one.

namespace ComputerControl {

/// The restriction that has spoken. An outage is a compulsory break.
enum class ControllerType : uint32_t { None = 0, DayLimit = 1, Schedule = 2, Outage = 3 };

enum class BlockResolution : uint32_t { AsConfigured = 0, BlockNow = 1, DoNotBlock = 2 };

struct BlockRequest {
    wd::PrincipalId userId;
    qor::datetime::DateTime requestTime;
    ControllerType controllerType = ControllerType::None;
    qor::datetime::DateTime terminateTime;  ///< When the session would be locked.
    BlockResolution resolution = BlockResolution::AsConfigured;
};

/// Controlled time begins or ends: at a logon or logoff, but also at midnight and when control is switched.
struct UserSessionEvent {
    wd::PrincipalId userId;
    qor::datetime::DateTime timestamp;
    ControllerType reason = ControllerType::None;
};

struct UserSessionWarningEvent {
    wd::PrincipalId userId;
    qor::datetime::DateTime timestamp;
    ControllerType controllerType = ControllerType::None;
    qor::datetime::DateTime terminateTime;
    qor::Optional<uint64_t> reserved;
};

struct UserSessionWarningCancelledEvent {
    wd::PrincipalId userId;
    qor::datetime::DateTime timestamp;
};

static_assert(sizeof(void*) != 4 || (sizeof(BlockRequest) == 48 && sizeof(UserSessionWarningEvent) == 56));

}  // namespace ComputerControl

namespace wd::parental_control::computer_control {

/// Decides on a lock of a user whose settings say to ask first.
struct IComputerControlRequestResolver : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xb18354a6;

    /// Answers in `request->resolution`. A failure counts as `BlockNow`.
    virtual qor::ResultCode Resolve(ComputerControl::BlockRequest* request) = 0;
};

template <class EventType, qor::InterfaceId Id>
struct IUserSessionEventSink : qor::IObject {
    static constexpr qor::InterfaceId iid = Id;
    using Event = EventType;

    /// Tutelix ignores the result.
    virtual qor::ResultCode Publish(const Event* event) = 0;
};

using IUserSessionStartedEventSink = IUserSessionEventSink<ComputerControl::UserSessionEvent, 0x481810c0>;
using IUserSessionStoppedEventSink = IUserSessionEventSink<ComputerControl::UserSessionEvent, 0xe0d9cb74>;
using IUserSessionWarningEventSink = IUserSessionEventSink<ComputerControl::UserSessionWarningEvent, 0x8503ab40>;
using IUserSessionFinalWarningEventSink = IUserSessionEventSink<ComputerControl::UserSessionWarningEvent, 0x84da8108>;
using IUserSessionWarningCancelledEventSink =
    IUserSessionEventSink<ComputerControl::UserSessionWarningCancelledEvent, 0x18c6067c>;

}  // namespace wd::parental_control::computer_control
