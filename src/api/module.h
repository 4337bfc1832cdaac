#pragma once

#include "qor/interfaces.h"

namespace wd {

/// The library's three exports. Any thread.
struct ModuleExports {
    /// `qorGetObjectFactory`. `NotImplemented` and a null pointer for a class that the library does not serve.
    qor::ResultCode (*getObjectFactory)(qor::IServiceLocator* locator, qor::ClassId classId, qor::IObjectFactory** out);

    /// `qorCanUnloadModule`. `Ok`, or `False` while any object of the library lives.
    qor::ResultCode (*canUnloadModule)();

    /// `LastReferenceReleased`. 0 the first time and 1 afterwards; it has no other effect.
    uint32_t (*lastReferenceReleased)();
};

namespace class_id {

inline constexpr qor::ClassId SslFilterFactory = 0x86bdaf5e;
inline constexpr qor::ClassId SocialNetworkFilterFactory = 0x01d1f397;
inline constexpr qor::ClassId SocialNetworkControlFactory = 0x61a4b38b;
inline constexpr qor::ClassId SocialNetworkServiceFactory = 0x30b3cd54;
inline constexpr qor::ClassId SafeSearchService = 0x4ce909db;
inline constexpr qor::ClassId SafeSearchFilterFactoryProvider = 0x8d977815;
inline constexpr qor::ClassId PersonalInfoControlProvider = 0x92d06206;
inline constexpr qor::ClassId PersonalInfoFilterFactoryProvider = 0xfb216d8e;
inline constexpr qor::ClassId KeyWordSessionFactory = 0xa21e681a;
inline constexpr qor::ClassId KeyWordFilterFactoryProvider = 0xaf2de6ee;
inline constexpr qor::ClassId KeyWordControlProvider = 0x673143d5;
inline constexpr qor::ClassId InternetUsageServiceFactory = 0xf2df8518;
inline constexpr qor::ClassId InternetUsageControlFactory = 0x3954d4b0;
inline constexpr qor::ClassId InternetUsageFilterFactoryProvider = 0xc952370f;
inline constexpr qor::ClassId FileDownloadFilterFactoryProvider = 0xceee1bad;
inline constexpr qor::ClassId FileDownloadControlProvider = 0x45123ab5;
inline constexpr qor::ClassId FileTransferControl = 0xd1f1608b;
inline constexpr qor::ClassId WebSiteServiceFactory = 0x6770799a;
inline constexpr qor::ClassId WebSiteControlFacadeFactory = 0x3ae1eaa1;
inline constexpr qor::ClassId ApplicationUsageControlFactory = 0x418b0559;
inline constexpr qor::ClassId ApplicationUsageServiceFactory = 0x1615383a;
inline constexpr qor::ClassId ApplicationContentCategorizerFactory = 0xcfd01454;
inline constexpr qor::ClassId UserSessionController = 0x37ed6111;
inline constexpr qor::ClassId ApplicationSettingsFacade = 0xb91dc576;
inline constexpr qor::ClassId ContextStorage = 0x5d642ae5;
inline constexpr qor::ClassId BrenmarTask = 0x5e0547c2;
inline constexpr qor::ClassId TaskVarnelSettingsConverter = 0x7844fc08;

}  // namespace class_id
}  // namespace wd
