#pragma once

#include <map>
#include <vector>

#include "api/processes.h"
#include "api/web_site_control/content_blocker.h"
#include "qor/object.h"
#include "qor/system/sync/snapshot.h"

namespace wd::parental_control::web_site_control {

/// Keeps the host's blockers for the controlled users, and finds those of the user who makes a request.
class ContentBlockerFactory : public qor::ObjectBase<wd::web_site_control::IContentBlockerFactory> {
public:
    explicit ContentBlockerFactory(qor::IServiceLocator* locator);

    /// Replaces the users. When it raises, the previous ones stay.
    void EnableForUsers(const std::vector<PrincipalId>& users);

    qor::ResultCode CreateContentBlockerSession(const qor::String& url, const uint32_t& processId,
                                                content_blocker::IContentBlockerSession** session) override;
    qor::ResultCode CreateImageBlockerSession(const qor::String& url, const uint32_t& processId,
                                              content_blocker::IContentBlockerSession** session) override;

private:
    struct Factories {
        qor::objptr_t<content_blocker::IContentBlockerSessionFactory> content;
        qor::objptr_t<content_blocker::IImageBlockerSessionFactory> image;
    };

    using Table = std::map<PrincipalId, Factories>;

    Factories FindFactories(uint32_t processId) const;

    const qor::objptr_t<app_ctrl::IProcessMonitor> processes_;
    const qor::objptr_t<content_blocker::ISessionFactoriesProvider> provider_;
    const Factories dummies_;
    qor::sync::Snapshot<Table> table_;
};

}  // namespace wd::parental_control::web_site_control
