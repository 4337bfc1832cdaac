#pragma once

#include "api/web_site_control/content_blocker.h"
#include "host/desktop/users.h"

namespace host {

/// The browser's blockers. What they are told to hide goes to the transcript.
class ContentBlocker : public Feature, public Service<wd::content_blocker::ISessionFactoriesProvider> {
public:
    explicit ContentBlocker(Host& host);

    qor::ResultCode GetContentBlockerFactory(const wd::PrincipalId* user,
                                             wd::content_blocker::IContentBlockerSessionFactory** factory) override;
    qor::ResultCode GetImageBlockerFactory(const wd::PrincipalId* user,
                                           wd::content_blocker::IImageBlockerSessionFactory** factory) override;

private:
    Transcript& transcript_;
    const Users& users_;
};

}  // namespace host
