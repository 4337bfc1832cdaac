#include "services/web_site_control/session.h"

#include "qor/text/cast.h"

namespace wd::services::web_site_control {
namespace {

using qor::TraceLevel;
using namespace url_reputation::wcc;

constexpr qor::FormatSpec Hex{.base = 16};

class ContentBlockerCallback
    : public qor::SimpleObjectBase<browser_integration::content_blocker::IBlockStatusCallback> {
public:
    ContentBlockerCallback(qor::ITracer* tracer, qor::String url) : tracer_(tracer), url_(std::move(url)) {}

    qor::ResultCode OnBlockResult(uint32_t result) override {
        QOR_TRACE(tracer_, TraceLevel::Progress) << "Content blocker block result for url " << url_ << " is " << result;
        return qor::result::Ok;
    }

private:
    const qor::objptr_t<qor::ITracer> tracer_;
    const qor::String url_;
};

}  // namespace

Session::Session(qor::IServiceLocator* locator, const SessionRequest& request, std::shared_ptr<const Rules> rules,
                 categorizer::ISession2* categorizerSession, IUrlReputationRequester* requester)
    : ObjectBase(locator),
      url_(request.url),
      rules_(std::move(rules)),
      requester_(requester),
      contentBlockerSession_(request.contentBlockerSession),
      categorizerSession_(categorizerSession),
      state_(*rules_->cache, url_, Tracer()) {}

Session::~Session() {
    if (isStarted_ && contentBlockerSession_) Boundary([&] { ReportMissedDetection(); });
}

void Session::Start(const qor::String& referer) {
    const qor::ResultCode cloud = RequestCloudVerdict();

    std::optional<Verdict> listed = GetVerdictByBlackAndWhiteLists(referer);
    isStarted_ = true;  // not before: the cloud must never overrule lists that could not be asked
    if (listed) return state_.Set(std::move(*listed));

    state_.SetFromCache();
    if (!state_.IsFinal()) ApplyCategorizerResult();
    // A lack of memory must never pass for an allowance, so what is left to the cloud fails then.
    if (!state_.IsFinal() && cloud == qor::result::OutOfMemory) qor::CheckResult(cloud);
    ApplyCloudVerdict();
}

qor::ResultCode Session::ProcessData(const qor::ByteRange* data) {
    return Boundary([&] {
        if (state_.IsFinal() || !categorizerSession_.NeedsMoreData()) return;
        categorizerSession_.ProcessData(data);
        ApplyCategorizerResult();
    });
}

qor::ResultCode Session::EndOfData() {
    return Boundary([&] {
        if (state_.IsFinal()) return;
        categorizerSession_.EndOfData();
        ApplyCategorizerResult();
    });
}

qor::ResultCode Session::GetVerdict(Verdict* verdict) {
    return Boundary([&] {
        qor::Check(verdict);
        const bool wasFinal = state_.IsFinal();
        ApplyCloudVerdict();
        if (wasFinal) CancelCloudRequest();
        *verdict = state_.Get();
    });
}

qor::ResultCode Session::OnResponse(const UrlReputationResponse* response) {
    return Boundary([&] {
        qor::Check(response);
        UrlReputationResponse answer = *response;
        NormalizeCloudCategoryIds(answer.categoryIds);
        const std::lock_guard guard(answerLock_);
        answer_ = std::move(answer);
    });
}

qor::ResultCode Session::OnCanceled() {
    QOR_TRACE(Tracer(), TraceLevel::Error) << "Url reputation request for url " << url_ << " canceled";
    return qor::result::Ok;
}

qor::ResultCode Session::OnFailed(qor::ResultCode error) {
    QOR_TRACE(Tracer(), TraceLevel::Error)
        << "Url reputation request for url " << url_ << " failed with error code " << Hex << error;
    return qor::result::Ok;
}

qor::ResultCode Session::RequestCloudVerdict() {
    const qor::ResultCode result = qor::Boundary(nullptr, [&] {
        qor::CheckResult(requester_->Request(qor::text::NarrowToWide(url_), this, urlReputationRequest_.put()));
    });
    if (qor::Failed(result)) {
        urlReputationRequest_.reset();
        QOR_TRACE(Tracer(), TraceLevel::Warning)
            << "Url reputation request for url " << url_ << " could not be made, judging without it: " << Hex << result;
    }
    return result;
}

std::optional<Verdict> Session::GetVerdictByBlackAndWhiteLists(const qor::String& referer) const {
    QOR_TRACE(Tracer(), TraceLevel::Progress)
        << "GetVerdictByBlackAndWhiteLists, url = " << url_ << ", referer = " << referer;
    if (std::optional<Verdict> verdict = GetAllowanceByReferer(referer)) {
        QOR_TRACE(Tracer(), TraceLevel::Progress) << "Verdict found for referer = " << referer;
        return verdict;
    }
    std::optional<Verdict> verdict = rules_->userLists->GetVerdict(url_);
    if (verdict) {
        QOR_TRACE(Tracer(), TraceLevel::Progress) << "Verdict found for url = " << url_;
    }
    return verdict;
}

std::optional<Verdict> Session::GetAllowanceByReferer(const qor::String& referer) const {
    if (referer.empty()) return std::nullopt;
    // The client writes the referer, so one that cannot be judged must not keep the page from being judged.
    std::optional<Verdict> verdict;
    Boundary([&] { verdict = rules_->userLists->GetVerdict(referer); });
    if (verdict && verdict->IsDeny()) return std::nullopt;
    return verdict;
}

void Session::ApplyCategorizerResult() {
    if (auto verdict = rules_->userLists->GetVerdictByCategories(categorizerSession_.GetResult())) {
        state_.Set(std::move(*verdict));
    }
}

std::optional<Verdict> Session::TakeCloudVerdict() {
    const std::lock_guard guard(answerLock_);
    std::optional<Verdict> verdict = rules_->userLists->GetVerdictByCloudCategories(answer_);
    if (verdict) answer_ = {};
    return verdict;
}

void Session::ApplyCloudVerdict() {
    std::optional<Verdict> cloudVerdict = TakeCloudVerdict();
    if (!cloudVerdict) return;
    state_.IsFinal() ? MergeCloudVerdict(*cloudVerdict) : state_.Set(std::move(*cloudVerdict));
}

void Session::MergeCloudVerdict(const Verdict& cloudVerdict) {
    if (cloudVerdict.IsDeny() != state_.IsDeny()) {
        QOR_TRACE(Tracer(), TraceLevel::Progress)
            << "Cloud verdict to be ignored, incompatible recommended action = " << cloudVerdict.recommendedAction;
        return;
    }
    QOR_TRACE(Tracer(), TraceLevel::Progress) << "Current final verdict to be extended with a cloud one";
    state_.MergeCategories(cloudVerdict.categories);
}

/// A request that will not be cancelled only answers in vain: the verdict stands.
void Session::CancelCloudRequest() {
    if (!urlReputationRequest_) return;
    const qor::ResultCode result = urlReputationRequest_->Cancel();
    urlReputationRequest_.reset();
    if (qor::Failed(result)) {
        QOR_TRACE(Tracer(), TraceLevel::Warning)
            << "Url reputation request for url " << url_ << " could not be canceled: " << Hex << result;
    }
}

void Session::ReportMissedDetection() {
    if (state_.IsFinal()) return;
    std::optional<Verdict> cloudVerdict = TakeCloudVerdict();
    if (!cloudVerdict) return;

    QOR_TRACE(Tracer(), TraceLevel::Progress) << "Got missed detect for url: " << url_;
    state_.Set(std::move(*cloudVerdict));
    const auto callback = qor::CreateSimpleObject<ContentBlockerCallback>(Tracer(), url_);
    const qor::ResultCode result = contentBlockerSession_->Block(callback.get());
    QOR_TRACE(Tracer(), TraceLevel::Progress) << "Content blocker block result: " << Hex << result;
}

}  // namespace wd::services::web_site_control
