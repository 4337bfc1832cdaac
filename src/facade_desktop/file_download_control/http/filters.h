#pragma once

#include "api/file_download_control.h"
#include "facade_desktop/helpers/http/blocking_filter.h"

namespace wd::file_download_control {

/// Answers a request for a file with a denied extension.
class RequestFilterImpl : public helpers::BlockingFilter<pipeline::IRequestFilterSession, IResponseProviderLocator> {
public:
    RequestFilterImpl(qor::IServiceLocator* locator, pipeline::IRequestFilterSession& session,
                      std::shared_ptr<const Services> services,
                      qor::objptr_t<IFileDownloadControlUrlAnalyzer> analyzer);

    qor::ResultCode OnData(const qor::ByteRange*) override { return AnalyzeRequest(); }
    qor::ResultCode OnEndOfData() override { return AnalyzeRequest(); }

private:
    qor::ResultCode AnalyzeRequest();

    static inline helpers::FilterTracePrefix prefix_{"request_filter: "};

    const qor::objptr_t<IFileDownloadControlUrlAnalyzer> analyzer_;
};

/// Watches a response until its format is known, and replaces it if that is denied.
class ResponseFilterImpl : public helpers::BlockingFilter<pipeline::IResponseFilterSession, IResponseProviderLocator> {
public:
    ResponseFilterImpl(qor::IServiceLocator* locator, pipeline::IResponseFilterSession& session,
                       std::shared_ptr<const Services> services, qor::objptr_t<IFileTransferControlSession> download);

    qor::ResultCode OnData(const qor::ByteRange* chunk) override;
    qor::ResultCode OnEndOfData() override;

private:
    void OnFinalVerdict(const Verdict& verdict);

    static inline helpers::FilterTracePrefix prefix_{"response_filter: "};

    const qor::objptr_t<IFileTransferControlSession> download_;
    bool done_ = false;
};

}  // namespace wd::file_download_control
