#pragma once

#include "api/file_download_control.h"
#include "qor/object.h"

namespace wd::file_download_control {

/// Passes a download on to the user's own session, and reports its final verdict once.
class FileDownloadControlSession : public qor::ObjectBase<IFileTransferControlSession> {
public:
    FileDownloadControlSession(qor::IServiceLocator* locator, UserId userId, qor::String url,
                               qor::objptr_t<IFileDownloadControlEventsSink> sink,
                               qor::objptr_t<IFileTransferControlSession> inner);

    qor::ResultCode ProcessData(const qor::ByteRange* chunk) override;
    qor::ResultCode EndOfData() override;
    qor::ResultCode GetVerdict(FileTransferControlVerdict* verdict) override;

private:
    void CheckVerdict();
    void ReportVerdict(const FileTransferControlVerdict& verdict) const;

    const UserId userId_;
    const qor::String url_;
    const qor::objptr_t<IFileDownloadControlEventsSink> sink_;
    const qor::objptr_t<IFileTransferControlSession> inner_;
    std::atomic<bool> reported_ = false;
};

/// For the users without settings.
class DummySession : public qor::SimpleObjectBase<IFileTransferControlSession> {
public:
    qor::ResultCode ProcessData(const qor::ByteRange*) override { return qor::result::Ok; }
    qor::ResultCode EndOfData() override { return qor::result::Ok; }

    qor::ResultCode GetVerdict(FileTransferControlVerdict* verdict) override {
        if (!verdict) return qor::result::InvalidArgument;
        *verdict = {};
        return qor::result::Ok;
    }
};

}  // namespace wd::file_download_control
