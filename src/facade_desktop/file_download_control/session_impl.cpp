#include "facade_desktop/file_download_control/session_impl.h"

namespace wd::file_download_control {

FileDownloadControlSession::FileDownloadControlSession(qor::IServiceLocator* locator, UserId userId, qor::String url,
                                                       qor::objptr_t<IFileDownloadControlEventsSink> sink,
                                                       qor::objptr_t<IFileTransferControlSession> inner)
    : ObjectBase(locator),
      userId_(std::move(userId)),
      url_(std::move(url)),
      sink_(std::move(sink)),
      inner_(std::move(inner)) {}

qor::ResultCode FileDownloadControlSession::ProcessData(const qor::ByteRange* chunk) {
    return Boundary([&] {
        if (reported_) return;
        qor::CheckResult(inner_->ProcessData(chunk));
        CheckVerdict();
    });
}

qor::ResultCode FileDownloadControlSession::EndOfData() {
    return Boundary([&] {
        if (reported_) return;
        qor::CheckResult(inner_->EndOfData());
        CheckVerdict();
    });
}

qor::ResultCode FileDownloadControlSession::GetVerdict(FileTransferControlVerdict* verdict) {
    return Boundary([&] { qor::CheckResult(inner_->GetVerdict(verdict)); });
}

void FileDownloadControlSession::CheckVerdict() {
    const auto verdict = qor::Fetch(*inner_, &IFileTransferControlSession::GetVerdict);
    if (verdict.isFinal && !reported_.exchange(true)) ReportVerdict(verdict);
}

void FileDownloadControlSession::ReportVerdict(const FileTransferControlVerdict& verdict) const {
    const FileDownloadEventRecord record{url_, verdict.category};
    const qor::ResultCode answer =
        verdict.Denies() ? sink_->FileDownloadDenied(&userId_, &record) : sink_->FileDownloadAllowed(&userId_, &record);
    if (qor::Failed(answer)) {
        QOR_TRACE(Tracer(), qor::TraceLevel::Warning)
            << "IFileDownloadControlEventsSink::FileDownloadDenied failed: " << answer;
    }
}

}  // namespace wd::file_download_control
