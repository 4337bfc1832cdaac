#include "facade_desktop/sna/sn_control/per_user_services.h"

namespace wd::social_network_control {

PerUserServices::PerUserServices(UserServiceFactory services, const Settings& settings, const Contexts& contexts)
    : services_(std::move(services)) {
    for (const auto& [userSecurityId, context] : contexts) users_.try_emplace(userSecurityId, context);
    ApplyAll(settings);
}

PerUserServices::EventsAnalyzer PerUserServices::GetEventsAnalyzer(const UserId& userSecurityId) {
    const qor::sync::LockGuard guard(lock_);
    const User& user = users_[userSecurityId];
    return {user.GetEventsAnalyzer(), user.IsControlled()};
}

bool PerUserServices::IsControlled(const UserId& userSecurityId) const {
    const qor::sync::LockGuard guard(lock_);
    const auto found = users_.find(userSecurityId);
    return found != users_.end() && found->second.IsControlled();
}

qor::objptr_t<service::IContacts> PerUserServices::GetContacts(const UserId& userSecurityId) {
    const qor::sync::LockGuard guard(lock_);
    return users_[userSecurityId].GetContacts();
}

void PerUserServices::SetSettings(const Settings& settings) {
    const qor::sync::LockGuard guard(lock_);
    for (auto& [userSecurityId, user] : users_) {
        if (std::ranges::find(settings, userSecurityId, &UserSettings::userSecurityId) == settings.end())
            user.Disable();
    }
    ApplyAll(settings);
}

void PerUserServices::GetContexts(Contexts& contexts) const {
    const qor::sync::LockGuard guard(lock_);
    contexts.reserve(users_.size());
    for (const auto& [userSecurityId, user] : users_) contexts.push_back({userSecurityId, user.GetContext()});
}

void PerUserServices::ApplyAll(const Settings& settings) {
    for (const UserSettings& user : settings) users_[user.userSecurityId].ApplySettings(user, services_);
}

}  // namespace wd::social_network_control
