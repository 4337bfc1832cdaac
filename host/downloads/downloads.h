#pragma once

#include "api/file_download_control.h"
#include "api/http/scoped_filter_registrator.h"
#include "host/core/host.h"
#include "host/desktop/users.h"
#include "host/downloads/format_recognition.h"
#include "host/http/block_pages.h"

namespace host {

/// Drives download control from the task's settings, in which a format that is enabled is denied and any other is
/// monitored. The control is in the pipeline while it is switched on for somebody.
class Downloads : public Feature {
public:
    /// Tells the transcript of downloads.
    class Sink : public Service<wd::file_download_control::IFileDownloadControlEventsSink> {
    public:
        using Record = wd::file_download_control::FileDownloadEventRecord;

        explicit Sink(Host& host) : transcript_(host.transcript), users_(host.Get<Users>()) {}

        qor::ResultCode FileDownloadDenied(const wd::UserId* userId, const Record* record) override;
        qor::ResultCode FileDownloadAllowed(const wd::UserId* userId, const Record* record) override;

        /// Every ordinary page is allowed with category 0, so these events are only counted.
        std::atomic<size_t> allowedWithoutCategory = 0;

    private:
        void Tell(const wd::UserId& userId, const char* deed, const Record& record);

        Transcript& transcript_;
        const Users& users_;
    };

    explicit Downloads(Host& host);

    void OnStart(const wd::parental_control::TaskSettings& settings) override { OnSettings(settings); }
    void OnSettings(const wd::parental_control::TaskSettings& settings) override;
    void OnStop() override { running_ = {}; }
    void ReleaseModuleObjects() override { OnStop(); }

    FormatRecognition recognition;
    Sink sink;
    BlockPages<wd::file_download_control::IResponseProviderLocator> pages;

private:
    struct Running {
        qor::objptr_t<wd::file_download_control::IFileDownloadControlManager> manager;
        wd::pipeline::ScopedFilterRegistrator requests;
        wd::pipeline::ScopedFilterRegistrator responses;
    };

    Running Launch(const wd::file_download_control::FileDownloadSettings& settings);

    Host& host_;
    Running running_;
};

}  // namespace host
