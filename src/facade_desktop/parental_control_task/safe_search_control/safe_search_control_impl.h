#pragma once

#include <optional>

#include "api/http/scoped_filter_registrator.h"
#include "api/safe_search.h"
#include "api/task/settings.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::parental_control::safe_search_control {

UserIds CollectSafeSearchUsers(const TaskSettings& settings);

/// The task's hold on safe search: between `Start` and `Stop`, its filter is registered whenever it has users.
/// Failures are traced and raised. Any thread.
class SafeSearchControl : private qor::ObjectRootEx {
public:
    /// `filterValue` goes into the filter's registration.
    SafeSearchControl(qor::IServiceLocator* locator, uint32_t filterValue)
        : ObjectRootEx(locator), filterValue_(filterValue) {}

    /// Raises when it has been started already.
    void Start(const UserIds& users, const ConnectionFilterRegistration& connectionFilter);
    void SetSettings(const UserIds& users, const ConnectionFilterRegistration& connectionFilter);

    /// Raises unless it has been started.
    void Stop();
    bool IsStarted() const;

private:
    struct Filtering {
        qor::objptr_t<wd::safe_search_control::ISafeSearch> gate;
        qor::objptr_t<pipeline::IRequestFilterFactory> factory;
        ConnectionFilterRegistration connectionFilter;
        pipeline::ScopedFilterRegistrator registration;
    };

    void StartFiltering(const UserIds& users, const ConnectionFilterRegistration& connectionFilter);
    void ApplyUsers(const UserIds& users);
    void Register(Filtering& filtering, const ConnectionFilterRegistration& connectionFilter) const;

    const uint32_t filterValue_;

    mutable qor::sync::CriticalSection lock_;
    bool started_ = false;
    std::optional<Filtering> filtering_;
};

}  // namespace wd::parental_control::safe_search_control
