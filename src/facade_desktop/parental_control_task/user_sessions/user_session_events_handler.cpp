#include "facade_desktop/parental_control_task/user_sessions/user_session_events_handler.h"

#include "qor/rtl/scope_exit.h"

namespace wd::parental_control {

using enum qor::TraceLevel;

UserSessionEventsHandler::UserSessionEventsHandler(qor::IServiceLocator* locator) : ObjectBase(locator) {
    QOR_TRACE(Tracer(), Progress) << "UserSessionEventsHandler created";
}

void UserSessionEventsHandler::Init(Sink& sink) {
    const qor::sync::LockGuard guard(lock_);
    sink_ = &sink;
    QOR_TRACE(Tracer(), Progress) << "UserSessionEventsHandler inited";
}

void UserSessionEventsHandler::Close() {
    QOR_TRACE(Tracer(), Progress) << "UserSessionEventsHandler closed";
    const qor::sync::LockGuard guard(lock_);
    sink_ = nullptr;
}

qor::ResultCode UserSessionEventsHandler::OnSessionStart(uint32_t sessionId) {
    return Forward("Session start ", &Sink::NotifyUserSessionStarted, sessionId);
}

qor::ResultCode UserSessionEventsHandler::OnSessionStop(uint32_t sessionId) {
    return Forward("Session stop ", &Sink::NotifyUserSessionStopped, sessionId);
}

qor::ResultCode UserSessionEventsHandler::OnSessionDestroy(uint32_t sessionId) {
    return Forward("Session destroy ", &Sink::NotifyUserSessionDestroyed, sessionId);
}

qor::ResultCode UserSessionEventsHandler::Forward(const char* event, void (Sink::*notify)(uint32_t),
                                                  uint32_t sessionId) {
    QOR_TRACE(Tracer(), Progress) << event << sessionId;
    const qor::sync::LockGuard guard(lock_);
    if (!sink_) {
        QOR_TRACE(Tracer(), Progress) << "No event sink, event skipped";
        return qor::result::NotInitialized;
    }
    try {
        (sink_->*notify)(sessionId);
        return qor::result::Ok;
    } catch (const std::exception&) {
        return CurrentExceptionToResult();
    } catch (...) {
        // The runtime's mapping answers for it too, but says nothing: the host would hear of a failure that no trace
        // explains.
        QOR_TRACE(Tracer(), Error) << "UserSessionEventsHandler: " << event << sessionId
                                   << " failed with an exception of unknown kind";
        return qor::result::UnknownException;
    }
}

UserSessionSubscription::UserSessionSubscription(qor::IServiceLocator* locator, internal::IUserSessionEventsSink& sink)
    : handler_(qor::CreateSimpleObject<UserSessionEventsHandler>(locator)) {
    handler_->Init(sink);
    // A host that keeps a handler that it refused may call it after the task is gone: closed, it leads nowhere.
    qor::ScopeExit close([&] { handler_->Close(); });
    service_ = qor::GetInterface<wd::computer_control::IUserSessionEventsSubscription>(locator);
    const qor::ResultCode answer = qor::CheckResult(service_->Subscribe(handler_.get()));
    close.Dismiss();
    if (answer == qor::result::Ok) return;
    // The subscription stands, but it promises nothing: a logon may go unheard.
    mayMissLogons_ = true;
    QOR_TRACE(handler_->Tracer(), Warning)
        << "The host's session events answered " << answer << " to a subscription: a logon may go unheard";
}

UserSessionSubscription::~UserSessionSubscription() {
    handler_->Close();
    handler_->Boundary([&] { qor::CheckResult(service_->Unsubscribe(handler_.get())); });
}

}  // namespace wd::parental_control
