#include "internal/helpers/cloud/cloud_request_no_answer.h"

#include "qor/object.h"

namespace wd::helpers {
namespace {

using namespace url_reputation::wcc;

class FakeCloudResponseNotifier : public qor::SimpleObjectBase<IResponseNotifier> {
public:
    qor::ResultCode OnResponse(const UrlReputationResponse*) override { return qor::result::Ok; }
    qor::ResultCode UnusedSlot4() override { return qor::result::Ok; }
    qor::ResultCode OnCanceled() override { return qor::result::Ok; }
    qor::ResultCode OnFailed(qor::ResultCode) override { return qor::result::Ok; }
};

}  // namespace

void SendCloudRequestNoAnswer(IUrlReputationRequester& requester, const qor::WString& url) {
    const auto notifier = qor::CreateSimpleObject<FakeCloudResponseNotifier>();
    qor::objptr_t<IUrlReputationRequest> request;
    qor::CheckResult(requester.Request(url, notifier.get(), request.put()));
}

}  // namespace wd::helpers
