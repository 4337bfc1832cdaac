#pragma once

#include "api/user_sessions.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::parental_control {

namespace internal {

/// Hears of one session event at a time, and may raise.
class IUserSessionEventsSink {
public:
    virtual void NotifyUserSessionStarted(uint32_t sessionId) = 0;
    virtual void NotifyUserSessionStopped(uint32_t sessionId) = 0;
    virtual void NotifyUserSessionDestroyed(uint32_t sessionId) = 0;

protected:
    ~IUserSessionEventsSink() = default;
};

}  // namespace internal

/// Stands between the host, which may keep it and call it for as long as it likes, and the task, which goes away.
class UserSessionEventsHandler : public qor::ObjectBase<wd::computer_control::IUserSessionEvents> {
public:
    using Sink = internal::IUserSessionEventsSink;

    explicit UserSessionEventsHandler(qor::IServiceLocator* locator);

    void Init(Sink& sink);

    /// Waits for the event under way. Later ones answer `NotInitialized`.
    void Close();

    qor::ResultCode OnSessionStart(uint32_t sessionId) override;
    qor::ResultCode OnSessionStop(uint32_t sessionId) override;
    qor::ResultCode OnOtherSessionEvent(uint32_t) override { return qor::result::Ok; }
    qor::ResultCode OnSessionDestroy(uint32_t sessionId) override;

private:
    qor::ResultCode Forward(const char* event, void (Sink::*notify)(uint32_t), uint32_t sessionId);

    qor::sync::CriticalSection lock_;
    Sink* sink_ = nullptr;
};

/// Keeps a sink subscribed to the host's session events. Once it is destroyed, none reaches the sink.
class UserSessionSubscription {
public:
    UserSessionSubscription(qor::IServiceLocator* locator, internal::IUserSessionEventsSink& sink);
    UserSessionSubscription(const UserSessionSubscription&) = delete;
    UserSessionSubscription& operator=(const UserSessionSubscription&) = delete;
    ~UserSessionSubscription();

    /// The host answered the subscription with a success other than `Ok`: logons may come unheard.
    bool MayMissLogons() const { return mayMissLogons_; }

private:
    const qor::objptr_t<UserSessionEventsHandler> handler_;
    bool mayMissLogons_ = false;
    qor::objptr_t<wd::computer_control::IUserSessionEventsSubscription> service_;
};

}  // namespace wd::parental_control
