#include "facade_desktop/parental_control_task/safe_search_control/safe_search_control_impl.h"

#include "facade_desktop/parental_control_task/run_locked.h"
#include "facade_desktop/safe_search_control/safe_search_factory.h"
#include "internal/helpers/user_info/principalid_converters.h"

namespace wd::parental_control::safe_search_control {
namespace {

using namespace wd::safe_search_control;
using enum qor::TraceLevel;

constexpr uint32_t FilterId = 0xef3b63c3;

}  // namespace

UserIds CollectSafeSearchUsers(const TaskSettings& settings) {
    UserIds users;
    for (const auto& [principalId, user] : settings.users) {
        if (user.isEnabled && user.safeSearchEnabled)
            users.push_back(helpers::ConvertPrincipalIdToStringSid(principalId));
    }
    return users;
}

void SafeSearchControl::Start(const UserIds& users, const ConnectionFilterRegistration& connectionFilter) {
    RunLocked(*this, lock_, [&] {
        qor::Check(!started_, u"safe search is started already");
        if (!users.empty()) StartFiltering(users, connectionFilter);
        started_ = true;
        QOR_TRACE(Tracer(), Progress) << "Started";
    });
}

void SafeSearchControl::SetSettings(const UserIds& users, const ConnectionFilterRegistration& connectionFilter) {
    static constexpr const char* function = "wd::parental_control::safe_search_control::SafeSearchControl::SetSettings";
    RunLocked(*this, lock_, [&] {
        if (!started_) {
            QOR_TRACE(Tracer(), Progress) << function << ": Safe search control is not started yet!";
            return;
        }
        if (users.empty()) {
            filtering_.reset();
        } else if (!filtering_) {
            StartFiltering(users, connectionFilter);
        } else {
            ApplyUsers(users);
            if (filtering_->connectionFilter != connectionFilter) Register(*filtering_, connectionFilter);
        }
        QOR_TRACE(Tracer(), Progress) << function << ": Settings has been successfully changed";
    });
}

void SafeSearchControl::Stop() {
    RunLocked(*this, lock_, [&] {
        qor::Check(started_);
        started_ = false;
        filtering_.reset();
        QOR_TRACE(Tracer(), Progress) << "Stopped";
    });
}

bool SafeSearchControl::IsStarted() const {
    const qor::sync::LockGuard guard(lock_);
    return started_;
}

void SafeSearchControl::StartFiltering(const UserIds& users, const ConnectionFilterRegistration& connectionFilter) {
    Filtering filtering;
    filtering.gate = qor::Fetch(*SafeSearchFactory::Create(*this, users), &ISafeSearchObject::GetSafeSearch);
    filtering.factory = qor::Fetch(*qor::GetInterface<IFilterFactoryProvider>(Locator()),
                                   &IFilterFactoryProvider::GetRequestFilterFactory, filtering.gate.get());
    Register(filtering, connectionFilter);
    filtering_ = std::move(filtering);
}

void SafeSearchControl::ApplyUsers(const UserIds& users) {
    qor::CheckResult(qor::query_interface_cast<ISettingsManager>(filtering_->gate)->ApplySettings(&users));
}

void SafeSearchControl::Register(Filtering& filtering, const ConnectionFilterRegistration& connectionFilter) const {
    const pipeline::FilterRegistrationInfo info{FilterId, pipeline::FilterMode::Content, filterValue_};
    filtering.registration = {Locator(), info, filtering.factory.get(), connectionFilter};
    filtering.connectionFilter = connectionFilter;
    QOR_TRACE(Tracer(), Progress) << "Safe search control filter is registered";
}

}  // namespace wd::parental_control::safe_search_control
