#include "facade_desktop/file_download_control/file_download_control.h"

#include <map>

#include "api/module.h"
#include "facade_desktop/file_download_control/session_impl.h"
#include "qor/system/sync/snapshot.h"

namespace wd::file_download_control {
namespace {

using namespace services::file_transfer_control;

class EventsSinkDummy : public qor::SimpleObjectBase<IFileDownloadControlEventsSink> {
public:
    qor::ResultCode FileDownloadDenied(const UserId*, const FileDownloadEventRecord*) override {
        return qor::result::Ok;
    }

    qor::ResultCode FileDownloadAllowed(const UserId*, const FileDownloadEventRecord*) override {
        return qor::result::Ok;
    }
};

class FileDownloadControl : public qor::ObjectBase<IFileDownloadControlSessionFactory, IFileDownloadControlUrlAnalyzer,
                                                   IFileDownloadControlManager> {
public:
    FileDownloadControl(qor::IServiceLocator* locator, qor::objptr_t<IFileDownloadControlEventsSink> sink)
        : ObjectBase(locator), sink_(std::move(sink)) {}

    qor::ResultCode SetSettings(const FileDownloadSettings* settings) override {
        return Boundary([&] {
            qor::Check(settings);
            std::map<UserId, UserService> users;
            for (const auto& [userId, categories] : *settings) {
                if (categories.deniedCategories.empty() && categories.monitoredCategories.empty()) continue;
                users.emplace(userId, CreateUserService(categories));
            }
            users_.Set(std::move(users));
        });
    }

    qor::ResultCode AnalyzeUrl(const UserId* userId, const char* url, FileTransferControlVerdict* verdict) override {
        return Boundary([&] {
            qor::Check(userId && verdict);
            if (const auto urls = ServiceOf(*userId).urls) return urls->AnalyzeUrl(url, verdict);
            *verdict = {};
            return qor::result::Ok;
        });
    }

    qor::ResultCode CreateSession(const UserId* userId, const FileTransferSessionParams* params,
                                  IFileTransferControlSession** session) override {
        return Boundary([&] {
            qor::Check(userId && params && session);
            const auto sessions = ServiceOf(*userId).sessions;
            if (!sessions) {
                *session = qor::CreateSimpleObject<DummySession>().detach();
                return;
            }
            const auto inner = qor::Fetch(*sessions, &IFileTransferControlSessionFactory::CreateSession, params);
            *session =
                qor::CreateInstance<FileDownloadControlSession>(Locator(), *userId, params->url, sink_, inner).detach();
        });
    }

private:
    struct UserService {
        qor::objptr_t<IFileTransferControlSessionFactory> sessions;
        qor::objptr_t<IFileTransferControlUrlAnalyzer> urls;
    };

    UserService CreateUserService(const FileTransferControlSettings& categories) const {
        const auto service =
            qor::CreateInstanceByClassId<IFileTransferControlSettings>(Locator(), class_id::FileTransferControl);
        qor::CheckResult(service->SetSettings(categories));
        return {qor::query_interface_cast<IFileTransferControlSessionFactory>(service),
                qor::query_interface_cast<IFileTransferControlUrlAnalyzer>(service)};
    }

    /// Null pointers for a user without settings.
    UserService ServiceOf(const UserId& userId) const {
        const auto users = users_.Get();
        const auto found = users->find(userId);
        return found != users->end() ? found->second : UserService{};
    }

    const qor::objptr_t<IFileDownloadControlEventsSink> sink_;
    qor::sync::Snapshot<std::map<UserId, UserService>> users_;
};

class FileDownloadControlProvider : public qor::ObjectBase<IFileDownloadControlProvider> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode CreateFileDownloadControl(const FileDownloadSettings* settings,
                                              IFileDownloadControlEventsSink* const* sink,
                                              IFileDownloadControlSessionFactory** control) override {
        return Boundary([&] {
            qor::Check(control);
            qor::objptr_t<IFileDownloadControlEventsSink> events = sink ? *sink : nullptr;
            if (!events) events = qor::CreateSimpleObject<EventsSinkDummy>();

            auto made = qor::CreateInstance<FileDownloadControl>(Locator(), std::move(events));
            qor::CheckResult(made->SetSettings(settings));
            *control = made.detach();
        });
    }
};

}  // namespace

qor::ResultCode GetFileDownloadControlProviderObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<FileDownloadControlProvider>(locator, out);
}

}  // namespace wd::file_download_control
