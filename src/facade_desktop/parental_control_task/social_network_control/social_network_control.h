#pragma once

#include <memory>

#include "api/http/scoped_filter_registrator.h"
#include "api/social_network_control/facade.h"
#include "facade_desktop/parental_control_task/social_network_control/reporting.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::parental_control::social_network_control {

namespace facade = wd::social_network_control;

/// The task's hold on social-network control. While somebody is controlled it keeps a facade, with its filters in the
/// pipeline; while nobody is, it keeps the context. Any thread; failures are raised.
class SocialNetworkControl : private qor::ObjectRootEx {
public:
    SocialNetworkControl(qor::IServiceLocator* locator, std::shared_ptr<BrenmarReports> keywordReports,
                         std::shared_ptr<BrenmarHttpMsgReports> messageReports);

    void Start(const facade::Settings& settings, facade::Contexts context,
               const ConnectionFilterRegistration& connectionFilter);

    /// Does nothing unless started.
    void SetSettings(const facade::Settings& settings, const ConnectionFilterRegistration& connectionFilter);

    /// Gives the final context. If the facade cannot give it, the filters stay.
    facade::Contexts Stop();

    /// Empty unless started.
    facade::Contexts GetContext() const;

private:
    struct Registrations {
        ConnectionFilterRegistration connectionFilter;
        pipeline::ScopedFilterRegistrator request;
        pipeline::ScopedFilterRegistrator response;
    };

    /// A failure leaves everything as it was.
    void StartServices(const facade::Settings& settings, const ConnectionFilterRegistration& connectionFilter);
    void StopServices();

    facade::ServiceComponents CreateRequiredServices() const;
    Registrations RegisterFilters(facade::ISocialNetworkControl& control,
                                  const ConnectionFilterRegistration& connectionFilter) const;
    qor::objptr_t<facade::ISocialNetworkControlManager> Manager() const;

    const std::shared_ptr<BrenmarReports> keywordReports_;
    const std::shared_ptr<BrenmarHttpMsgReports> messageReports_;
    const qor::objptr_t<facade::IContactEvents> contactEventsSink_;

    mutable qor::sync::CriticalSection lock_;
    bool started_ = false;
    facade::Contexts context_;  ///< Out of date while there is a facade.
    qor::objptr_t<facade::ISocialNetworkControl> facade_;
    Registrations registrations_;
    facade::service::ContactRecords contacts_;  ///< Of all controlled users, when the facade was made.
};

}  // namespace wd::parental_control::social_network_control
