#include "facade_desktop/personal_info_control/http/request_filter_impl.h"

namespace wd::personal_info_control {
namespace {

qor::TraceStream& operator<<(qor::TraceStream& stream, const PersonalInfoControlVerdicter& verdict) {
    stream << "PersonalInfoControlVerdicter {"
           << " foundWordsCount = " << verdict.foundWords.size();
    for (size_t index = 0; index < verdict.foundWords.size(); ++index) {
        stream << " [ " << index << ": \"" << verdict.foundWords[index] << "\"] ";
    }
    return stream << " }";
}

}  // namespace

RequestFilterImpl::RequestFilterImpl(qor::IServiceLocator* locator, pipeline::IRequestFilterSession& session,
                                     std::shared_ptr<const Services> services,
                                     qor::objptr_t<IPersonalInfoControlSession> words)
    : BlockingFilter(locator, prefix_, session, std::move(services)), words_(std::move(words)) {
    DenyIfAnythingFound("URL verdict: ");
}

qor::ResultCode RequestFilterImpl::OnData(const qor::ByteRange* chunk) {
    return Boundary([&] {
        qor::CheckResult(words_->CheckData(chunk));
        if (!DenyIfAnythingFound("Data verdict: ")) qor::CheckResult(GetSession().GetSessionController()->Continue());
    });
}

bool RequestFilterImpl::DenyIfAnythingFound(const char* verdictName) {
    const Verdict verdict{qor::Fetch(*words_, &IPersonalInfoControlSession::GetFoundWords)};
    QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << verdictName << verdict;
    if (verdict.foundWords.empty()) return false;
    Block(verdict);
    return true;
}

}  // namespace wd::personal_info_control
