#include "host/web_sites/cloud.h"

namespace host {
namespace {

using namespace reputation;

/// Either the answer or the cancellation reaches the notifier, whichever comes first. It cannot be cancelled while its
/// requester is broken.
class PendingRequest : public qor::SimpleObjectBase<IUrlReputationRequest> {
public:
    PendingRequest(const Failable& requester, IResponseNotifier* notifier, Site::CategoryIds ids)
        : requester_(requester), ids_(std::move(ids)), notifier_(notifier) {}

    void Answer() {
        const UrlReputationResponse response{.status = 0, .categoryIds = ids_, .hasCategories = true};
        if (const auto notifier = TakeNotifier()) notifier->OnResponse(&response);
    }

    qor::ResultCode Cancel() override {
        return requester_.Serve([&] {
            if (const auto notifier = TakeNotifier()) notifier->OnCanceled();
        });
    }

    qor::objptr_t<IResponseNotifier> TakeNotifier() {
        const std::lock_guard guard(lock_);
        return std::move(notifier_);
    }

private:
    const Failable& requester_;
    const Site::CategoryIds ids_;

    std::mutex lock_;
    qor::objptr_t<IResponseNotifier> notifier_;
};

/// An answer on its way. The notifier holds the request, so one that is never delivered must let go of the notifier.
class Delivery : public qor::SimpleObjectBase<qor::IRunnable> {
public:
    explicit Delivery(qor::objptr_t<PendingRequest> request) : request_(std::move(request)) {}
    ~Delivery() { request_->TakeNotifier(); }

    void Run() override { request_->Answer(); }

private:
    const qor::objptr_t<PendingRequest> request_;
};

}  // namespace

Cloud::Cloud(Host& host) : prefetches(host), verdicts(host) {
    host.locator.Provide<IUrlReputationService>(*this);
}

qor::ResultCode Cloud::CreateRequester(const RequesterKind* kind, IUrlReputationRequester** requester) {
    return Serve([&] { HandOut(*kind == RequesterKind::Prefetch ? prefetches : verdicts, requester); });
}

qor::ResultCode Cloud::Requester::Request(const qor::WString& url, IResponseNotifier* notifier,
                                          IUrlReputationRequest** request) {
    return Serve([&] {
        ++requests;
        const Site site = sites_.Of(url);
        auto pending =
            Make<PendingRequest>(*this, site.cloud ? notifier : nullptr, site.cloud.value_or(Site::CategoryIds()));
        if (site.cloudDelayMs == 0) {
            pending->Answer();
        } else {
            qor::CheckResult(timer_.ScheduleOnce(Make<Delivery>(pending).get(), site.cloudDelayMs));
        }
        *request = pending.detach();
    });
}

}  // namespace host
