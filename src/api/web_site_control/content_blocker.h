#pragma once

#include "api/users.h"
#include "api/web_site_control/content_blocker_session.h"

namespace browser_integration::content_blocker {

template <qor::InterfaceId Id>
struct IBlockerSessionFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = Id;

    virtual qor::ResultCode CreateSession(const qor::String& url, const uint32_t& processId,
                                          IContentBlockerSession** session) = 0;
};

using IContentBlockerSessionFactory = IBlockerSessionFactory<0xad530775>;
using IImageBlockerSessionFactory = IBlockerSessionFactory<0x32a759d5>;

/// The host's blockers for each user.
struct ISessionFactoriesProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xfd8d7a74;

    QOR_UNUSED_SLOT(3)
    virtual qor::ResultCode GetContentBlockerFactory(const wd::PrincipalId* user,
                                                     IContentBlockerSessionFactory** factory) = 0;
    QOR_UNUSED_SLOT(5)
    virtual qor::ResultCode GetImageBlockerFactory(const wd::PrincipalId* user,
                                                   IImageBlockerSessionFactory** factory) = 0;
};

}  // namespace browser_integration::content_blocker

namespace wd {
namespace content_blocker = browser_integration::content_blocker;
}

namespace wd::web_site_control {

/// Blocker sessions for the user of a process. Those of a user who is not controlled do nothing. Any thread.
struct IContentBlockerFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xec243d01;

    virtual qor::ResultCode CreateContentBlockerSession(const qor::String& url, const uint32_t& processId,
                                                        content_blocker::IContentBlockerSession** session) = 0;
    virtual qor::ResultCode CreateImageBlockerSession(const qor::String& url, const uint32_t& processId,
                                                      content_blocker::IContentBlockerSession** session) = 0;
};

}  // namespace wd::web_site_control
