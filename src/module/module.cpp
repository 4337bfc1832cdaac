#include "module/module.h"

#include <algorithm>
#include <atomic>

#include "facade_desktop/app_content_categorizer/categorizer.h"
#include "facade_desktop/application_usage_control/application_usage_control.h"
#include "facade_desktop/common/parental_control_ssl_filter/ssl_filter.h"
#include "facade_desktop/file_download_control/file_download_control.h"
#include "facade_desktop/file_download_control/http/filter_factory_provider.h"
#include "facade_desktop/internet_usage_control/control_impl.h"
#include "facade_desktop/internet_usage_control/http/filter_factory_provider.h"
#include "facade_desktop/key_word_control/http/filter_factory_provider.h"
#include "facade_desktop/key_word_control/provider.h"
#include "facade_desktop/parental_control/app_settings_facade.h"
#include "facade_desktop/parental_control_task/task.h"
#include "facade_desktop/parental_control_task/task_settings_converter.h"
#include "facade_desktop/personal_info_control/http/filter_factory_provider.h"
#include "facade_desktop/personal_info_control/provider.h"
#include "facade_desktop/safe_search_control/http/filter_factory_provider.h"
#include "facade_desktop/safe_search_control/safe_search_service.h"
#include "facade_desktop/sna/http/social_network_http_factory.h"
#include "facade_desktop/sna/sn_control/sn_control.h"
#include "facade_desktop/web_site_control_facade/session_factory.h"
#include "qor/object.h"
#include "services/application_usage_control/application_usage_control.h"
#include "services/file_transfer_control/file_transfer_control.h"
#include "services/internet_usage_control/internet_usage_control.h"
#include "services/key_word_control/session_factory.h"
#include "services/parental_control_context_storage/context_storage_impl.h"
#include "services/sna/sn_control/sn_control_service.h"
#include "services/user_session_controller/user_session_controller.h"
#include "services/web_site_control/web_site_control_impl.h"

namespace wd {
namespace {

struct ServedClass {
    qor::ClassId id;
    qor::ResultCode (*getFactory)(qor::IServiceLocator*, qor::IObjectFactory**);
};

constexpr ServedClass ClassTable[] = {
    {class_id::SslFilterFactory, parental_control::GetSslFilterFactoryObjectFactory},
    {class_id::SocialNetworkFilterFactory, social_network_control::GetSocialNetworkFilterFactoryObjectFactory},
    {class_id::SocialNetworkControlFactory, social_network_control::GetSocialNetworkControlFactoryObjectFactory},
    {class_id::SocialNetworkServiceFactory,
     services::social_network_control::GetSocialNetworkControlServiceFactoryObjectFactory},
    {class_id::SafeSearchService, safe_search_control::GetSafeSearchServiceObjectFactory},
    {class_id::SafeSearchFilterFactoryProvider, safe_search_control::GetFilterFactoryProviderObjectFactory},
    {class_id::PersonalInfoControlProvider, personal_info_control::GetPersonalInfoControlProviderObjectFactory},
    {class_id::PersonalInfoFilterFactoryProvider, personal_info_control::GetFilterFactoryProviderObjectFactory},
    {class_id::KeyWordSessionFactory, services::key_word_control::GetSessionFactoryObjectFactory},
    {class_id::KeyWordFilterFactoryProvider, key_word_control::GetFilterFactoryProviderObjectFactory},
    {class_id::KeyWordControlProvider, key_word_control::GetKeyWordControlProviderObjectFactory},
    {class_id::InternetUsageServiceFactory, services::internet_usage_control::GetServiceFactoryObjectFactory},
    {class_id::InternetUsageControlFactory, internet_usage_control::GetControlFactoryObjectFactory},
    {class_id::InternetUsageFilterFactoryProvider, internet_usage_control::GetFilterFactoryProviderObjectFactory},
    {class_id::FileDownloadFilterFactoryProvider, file_download_control::GetFilterFactoryProviderObjectFactory},
    {class_id::FileDownloadControlProvider, file_download_control::GetFileDownloadControlProviderObjectFactory},
    {class_id::FileTransferControl, services::file_transfer_control::GetFileTransferControlObjectFactory},
    {class_id::WebSiteServiceFactory, services::web_site_control::GetWebSiteControlFactoryObjectFactory},
    {class_id::WebSiteControlFacadeFactory, web_site_control::GetWebSiteControlFacadeFactoryObjectFactory},
    {class_id::ApplicationUsageControlFactory, application_usage_control::GetApplicationUsageControlObjectFactory},
    {class_id::ApplicationUsageServiceFactory,
     services::application_usage_control::GetApplicationUsageServiceObjectFactory},
    {class_id::ApplicationContentCategorizerFactory,
     app_content_categorizer_facade::deterministic::GetApplicationContentCategorizerObjectFactory},
    {class_id::UserSessionController, computer_control::GetUserSessionControllerObjectFactory},
    {class_id::ApplicationSettingsFacade, parental_control::GetFacadeObjectFactory},
    {class_id::ContextStorage, parental_control::GetContextStorageObjectFactory},
    {class_id::BrenmarTask, parental_control::GetBrenmarTaskObjectFactory},
    {class_id::TaskVarnelSettingsConverter, parental_control::GetTaskVarnelSettingsConverterObjectFactory},
};

qor::ResultCode GetObjectFactory(qor::IServiceLocator* locator, qor::ClassId classId, qor::IObjectFactory** out) {
    if (!out) return qor::result::InvalidArgument;
    *out = nullptr;
    const auto served = std::ranges::find(ClassTable, classId, &ServedClass::id);
    return served != std::end(ClassTable) ? served->getFactory(locator, out) : qor::result::NotImplemented;
}

qor::ResultCode CanUnloadModule() {
    return qor::CanUnloadModule() ? qor::result::Ok : qor::result::False;
}

uint32_t LastReferenceReleased() {
    static std::atomic<uint32_t> released = 0;
    return released.exchange(1);
}

}  // namespace

constinit const ModuleExports Module = {GetObjectFactory, CanUnloadModule, LastReferenceReleased};

}  // namespace wd
