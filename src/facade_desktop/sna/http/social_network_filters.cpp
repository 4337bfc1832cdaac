#include "facade_desktop/sna/http/social_network_filters.h"

namespace wd::social_network_control {

void SessionDataModifierAdapter::Apply(uint32_t position, size_t count, const qor::Bytes& bytes) const {
    const auto range = qor::ByteRange::Of(bytes);
    const auto end = static_cast<uint32_t>(position + count);
    if (!range.empty()) {
        qor::CheckResult(count == 0 ? modifier_->Insert(position, &range) : modifier_->Replace(position, end, &range));
    } else if (position < end) {
        qor::CheckResult(modifier_->Erase(position, end));
    }
}

RequestFilterImpl::RequestFilterImpl(qor::IServiceLocator* locator, qor::objptr_t<IHttpRequestAnalyzer> analyzer,
                                     const http::RequestSession& session)
    : FilterBase(locator, prefix_),
      analyzer_(std::move(analyzer)),
      modifier_(session.GetDataModifier()),
      controller_(session.GetSessionController()) {}

qor::ResultCode RequestFilterImpl::OnData(const qor::ByteRange* chunk) {
    return Boundary([&] {
        qor::Check(chunk);
        body_.append(chunk->begin(), chunk->end());
        qor::CheckResult(controller_->Continue());
    });
}

qor::ResultCode RequestFilterImpl::OnEndOfData() {
    return Boundary([&] {
        const auto body = qor::ByteRange::Of(body_);
        qor::Bytes output;
        const qor::ResultCode answer = analyzer_->ProcessData(&body, &output);
        if (qor::Failed(answer)) {
            QOR_TRACE(Tracer(), qor::TraceLevel::Error)
                << "Social network http session analyzer has failed to process [" << body.size() << "] bytes of data";
        }
        qor::CheckResult(answer);
        modifier_.Apply(0, body.size(), output);
    });
}

ResponseFilterImpl::ResponseFilterImpl(qor::IServiceLocator* locator, qor::objptr_t<IHttpResponseAnalyzer> analyzer,
                                       const http::ResponseSession& session)
    : FilterBase(locator, prefix_),
      analyzer_(std::move(analyzer)),
      modifier_(session.GetDataModifier()),
      controller_(session.GetSessionController()) {}

qor::ResultCode ResponseFilterImpl::OnData(const qor::ByteRange* chunk) {
    return Boundary([&] {
        qor::Check(chunk);
        const ResponseDataResult result = qor::Fetch(*analyzer_, &IHttpResponseAnalyzer::ProcessData, chunk);
        if (!result.continueAnalysis) {
            qor::CheckResult(controller_->PassThrough());
            return;
        }
        modifier_.Apply(outputOffset_, chunk->size(), result.data);
        outputOffset_ += static_cast<uint32_t>(result.data.size());
        qor::CheckResult(controller_->Continue());
    });
}

qor::ResultCode ResponseFilterImpl::OnEndOfData() {
    return Boundary(
        [&] { modifier_.Apply(outputOffset_, 0, qor::Fetch(*analyzer_, &IHttpResponseAnalyzer::ProcessEndOfData)); });
}

}  // namespace wd::social_network_control
