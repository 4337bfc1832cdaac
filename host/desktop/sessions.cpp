#include "host/desktop/sessions.h"

#include "host/desktop/processes.h"
#include "host/scenario/field.h"

namespace host {

using namespace wd::computer_control;

Sessions::Sessions(Host& host) : host_(host), users_(host.Get<Users>()) {
    host.Get<Processes>();
    host.locator.Provide<IUserSessionController>(*this);
    host.locator.Provide<IUserSessionEventsSubscription>(events);
}

uint32_t Sessions::LogOn(const User& user) {
    std::unique_lock guard(lock_);
    const uint32_t sessionId = ++lastId_;
    sessions_[sessionId] = {&user};
    guard.unlock();

    host_.transcript.Add(user.name, "logs on");
    events.Notify(&IUserSessionEvents::OnSessionStart, sessionId);
    return sessionId;
}

void Sessions::Lock(uint32_t sessionId) {
    host_.transcript.Add(Find(sessionId).user->name, "locks the screen");
    SetActive(sessionId, false);
}

void Sessions::Unlock(uint32_t sessionId) {
    host_.transcript.Add(Find(sessionId).user->name, "unlocks the screen");
    SetActive(sessionId, true);
}

void Sessions::LogOff(uint32_t sessionId) {
    const User& user = *Find(sessionId).user;
    host_.transcript.Add(user.name, "logs off");

    std::unique_lock guard(lock_);
    const bool isLast = std::ranges::count(sessions_, &user, [](const auto& entry) { return entry.second.user; }) == 1;
    guard.unlock();
    if (isLast) host_.Get<Processes>().QuitAll(user);
    SetActive(sessionId, false);

    guard.lock();
    sessions_.erase(sessionId);
    guard.unlock();
    events.Notify(&IUserSessionEvents::OnSessionDestroy, sessionId);
}

void Sessions::SetActive(uint32_t sessionId, bool isActive) {
    std::unique_lock guard(lock_);
    const auto found = sessions_.find(sessionId);
    if (found == sessions_.end() || std::exchange(found->second.isActive, isActive) == isActive) return;
    guard.unlock();
    events.Notify(isActive ? &IUserSessionEvents::OnSessionStart : &IUserSessionEvents::OnSessionStop, sessionId);
}

Sessions::Session Sessions::Find(uint32_t sessionId) const {
    const std::lock_guard guard(lock_);
    const auto found = sessions_.find(sessionId);
    if (found == sessions_.end()) throw qor::ResultCodeException(qor::result::NotFound, u"no such session");
    return found->second;
}

qor::ResultCode Sessions::LockSession(uint32_t sessionId) {
    return Serve([&] {
        host_.transcript.Add(Find(sessionId).user->name, "is locked out");
        host_.clock.Post([this, sessionId] { SetActive(sessionId, false); });
    });
}

qor::ResultCode Sessions::GetSessionState(uint32_t sessionId, bool* isInactive) {
    return Serve([&] { *isInactive = !Find(sessionId).isActive; });
}

qor::ResultCode Sessions::GetActiveSessions(SessionIds* sessionIds) {
    return Serve([&] {
        const std::lock_guard guard(lock_);
        sessionIds->clear();
        for (const auto& [id, session] : sessions_) sessionIds->push_back(id);
    });
}

qor::ResultCode Sessions::GetSessionUser(uint32_t sessionId, wd::PrincipalId* user) {
    return Serve([&] { *user = Find(sessionId).user->principalId; });
}

uint32_t Sessions::LatestOf(const User& user, const Field& userName) const {
    const std::lock_guard guard(lock_);
    for (auto entry = sessions_.rbegin(); entry != sessions_.rend(); ++entry) {
        if (entry->second.user == &user) return entry->first;
    }
    userName.Fail("that user is not logged on");
}

Effect Sessions::Read(const Field& step) {
    if (const Field name = step["logOn"]) return [this, &user = users_.Named(name)] { LogOn(user); };
    constexpr std::pair<const char*, void (Sessions::*)(uint32_t)> OfSessions[] = {
        {"lock", &Sessions::Lock}, {"unlock", &Sessions::Unlock}, {"logOff", &Sessions::LogOff}};
    for (const auto& [kind, act] : OfSessions) {
        if (const Field name = step[kind]) {
            return [this, &user = users_.Named(name), name, act = act] { (this->*act)(LatestOf(user, name)); };
        }
    }
    return {};
}

}  // namespace host
