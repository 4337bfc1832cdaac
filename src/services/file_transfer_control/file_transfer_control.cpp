#include "services/file_transfer_control/file_transfer_control.h"

#include "qor/object.h"
#include "qor/system/sync/snapshot.h"
#include "services/file_transfer_control/session_factory.h"
#include "services/file_transfer_control/url_analyzer.h"

namespace wd::services::file_transfer_control {
namespace {

class FileTransferControl : public qor::ObjectBase<IFileTransferControlSettings, IFileTransferControlSessionFactory,
                                                   IFileTransferControlUrlAnalyzer> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode SetSettings(const FileTransferControlSettings& settings) override {
        return Boundary([&] {
            Categories all = settings.deniedCategories;
            all.append(settings.monitoredCategories.begin(), settings.monitoredCategories.end());

            const qor::sync::LockGuard guard(settingsLock_);
            const helper::Recognizer recognizer = helper::CreateRecognizer(Locator(), all);

            // An address can only be denied or let pass. What is monitored is reported once its content is seen.
            const auto catalog = qor::query_interface_cast<IFormatCatalog>(recognizer.catalog);
            judges_.Set({std::make_shared<const SessionFactory>(recognizer, settings),
                         UrlAnalyzer(*catalog, settings.deniedCategories)});
        });
    }

    qor::ResultCode CreateSession(const FileTransferSessionParams* params,
                                  IFileTransferControlSession** session) override {
        return Boundary([&] {
            qor::Check(params && session);
            const auto judges = judges_.Get();
            if (!judges->sessions) throw qor::ResultCodeException(qor::result::NotInitialized, u"no settings yet");
            *session = judges->sessions->CreateSession(Locator(), *params).detach();
        });
    }

    qor::ResultCode AnalyzeUrl(const char* url, FileTransferControlVerdict* verdict) override {
        return Boundary([&] {
            qor::Check(url && verdict);
            *verdict = judges_.Get()->urls.AnalyzeUrl(url);
        });
    }

private:
    struct Judges {
        std::shared_ptr<const SessionFactory> sessions;
        UrlAnalyzer urls;
    };

    qor::sync::CriticalSection settingsLock_;  // one change at a time
    qor::sync::Snapshot<Judges> judges_{Judges()};
};

}  // namespace

qor::ResultCode GetFileTransferControlObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<FileTransferControl>(locator, out);
}

}  // namespace wd::services::file_transfer_control
