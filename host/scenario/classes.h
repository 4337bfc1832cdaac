/*
 * Holds the table of class ids that the "classes" command walks, each with the name to print.
 * ListClasses asks the library for a factory of each row's id and prints the rows for which it
 * gets one, so the order here is the order of the listing. A class without a row is not asked for
 * there.
 */
#pragma once

#include "api/module.h"

namespace host {

// ListClasses unpacks a row by position, so the id must stay before the name.
struct KnownClass {
    // Handed to the library's getObjectFactory as it stands, and printed in hexadecimal.
    qor::ClassId id;
    // Points to a string literal, so nobody has to free it. It is only a label for the reader; the
    // library never receives it.
    const char* name;
};

/// The classes for which the product may ask the library.
inline constexpr KnownClass KnownClasses[] = {
    {wd::class_id::SslFilterFactory, "SslFilterFactory"},
    {wd::class_id::SocialNetworkFilterFactory, "SocialNetworkFilterFactory"},
    {wd::class_id::SocialNetworkControlFactory, "SocialNetworkControlFactory"},
    {wd::class_id::SocialNetworkServiceFactory, "SocialNetworkServiceFactory"},
    {wd::class_id::SafeSearchService, "SafeSearchService"},
    {wd::class_id::SafeSearchFilterFactoryProvider, "SafeSearchFilterFactoryProvider"},
    {wd::class_id::PersonalInfoControlProvider, "PersonalInfoControlProvider"},
    {wd::class_id::PersonalInfoFilterFactoryProvider, "PersonalInfoFilterFactoryProvider"},
    {wd::class_id::KeyWordSessionFactory, "KeyWordSessionFactory"},
    {wd::class_id::KeyWordFilterFactoryProvider, "KeyWordFilterFactoryProvider"},
    {wd::class_id::KeyWordControlProvider, "KeyWordControlProvider"},
    {wd::class_id::InternetUsageServiceFactory, "InternetUsageServiceFactory"},
    {wd::class_id::InternetUsageControlFactory, "InternetUsageControlFactory"},
    {wd::class_id::InternetUsageFilterFactoryProvider, "InternetUsageFilterFactoryProvider"},
    {wd::class_id::FileDownloadFilterFactoryProvider, "FileDownloadFilterFactoryProvider"},
    {wd::class_id::FileDownloadControlProvider, "FileDownloadControlProvider"},
    {wd::class_id::FileTransferControl, "FileTransferControl"},
    {wd::class_id::WebSiteServiceFactory, "WebSiteServiceFactory"},
    {wd::class_id::WebSiteControlFacadeFactory, "WebSiteControlFacadeFactory"},
    {wd::class_id::ApplicationUsageControlFactory, "ApplicationUsageControlFactory"},
    {wd::class_id::ApplicationUsageServiceFactory, "ApplicationUsageServiceFactory"},
    {wd::class_id::ApplicationContentCategorizerFactory, "ApplicationContentCategorizerFactory"},
    {wd::class_id::UserSessionController, "UserSessionController"},
    {wd::class_id::ApplicationSettingsFacade, "ApplicationSettingsFacade"},
    {wd::class_id::ContextStorage, "ContextStorage"},
    {wd::class_id::BrenmarTask, "BrenmarTask"},
    {wd::class_id::TaskVarnelSettingsConverter, "TaskVarnelSettingsConverter"},
};

}  // namespace host
