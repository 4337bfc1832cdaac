#include "facade_desktop/file_download_control/http/filters.h"

namespace wd::file_download_control {
namespace {

using enum qor::TraceLevel;

qor::TraceStream& operator<<(qor::TraceStream& stream, const FileTransferControlVerdict& verdict) {
    return stream << "FileTransferControlVerdict { recommendedAction = " << verdict.recommendedAction
                  << ", isFinal = " << verdict.isFinal << " }";
}

}  // namespace

RequestFilterImpl::RequestFilterImpl(qor::IServiceLocator* locator, pipeline::IRequestFilterSession& session,
                                     std::shared_ptr<const Services> services,
                                     qor::objptr_t<IFileDownloadControlUrlAnalyzer> analyzer)
    : BlockingFilter(locator, prefix_, session, std::move(services)), analyzer_(std::move(analyzer)) {}

qor::ResultCode RequestFilterImpl::AnalyzeRequest() {
    return Boundary([&] {
        const UserId& userId = GetUserId();
        const qor::String url = GetSession().GetUrl();
        QOR_TRACE(Tracer(), Progress) << "URL being analyzed: " << url << ", userId: " << userId;

        const Verdict verdict =
            qor::Fetch(*analyzer_, &IFileDownloadControlUrlAnalyzer::AnalyzeUrl, &userId, url.c_str());
        QOR_TRACE(Tracer(), Progress) << " Analysis verdict: " << verdict;
        if (verdict.Denies()) Block(verdict);
    });
}

ResponseFilterImpl::ResponseFilterImpl(qor::IServiceLocator* locator, pipeline::IResponseFilterSession& session,
                                       std::shared_ptr<const Services> services,
                                       qor::objptr_t<IFileTransferControlSession> download)
    : BlockingFilter(locator, prefix_, session, std::move(services)), download_(std::move(download)) {}

qor::ResultCode ResponseFilterImpl::OnData(const qor::ByteRange* chunk) {
    return Boundary([&] {
        if (done_) return;
        qor::CheckResult(download_->ProcessData(chunk));
        const Verdict verdict = qor::Fetch(*download_, &IFileTransferControlSession::GetVerdict);
        if (!verdict.isFinal) {
            qor::CheckResult(GetSession().GetSessionController()->Continue());
            return;
        }
        done_ = verdict.Denies();
        OnFinalVerdict(verdict);
        if (!verdict.Denies()) GetSession().GetSessionController()->PassThrough();
    });
}

qor::ResultCode ResponseFilterImpl::OnEndOfData() {
    return Boundary([&] {
        if (done_) return;
        qor::CheckResult(download_->EndOfData());
        const Verdict verdict = qor::Fetch(*download_, &IFileTransferControlSession::GetVerdict);
        qor::Check(verdict.isFinal);
        done_ = true;
        OnFinalVerdict(verdict);
    });
}

void ResponseFilterImpl::OnFinalVerdict(const Verdict& verdict) {
    QOR_TRACE(Tracer(), Progress) << "got final verdict: " << verdict;
    if (!verdict.Denies()) return;
    QOR_TRACE(Tracer(), Progress) << "final FileDownloadControl deny - block data";
    Block(verdict);
}

}  // namespace wd::file_download_control
