#include "facade_desktop/sna/sn_control/http_analyzers.h"

namespace wd::social_network_control {

qor::ResultCode DataCollector::OnData(const qor::ByteRange* data) {
    return Boundary([&] {
        qor::Check(data);
        const qor::sync::LockGuard guard(lock_);
        collected_.append(data->begin(), data->end());
    });
}

qor::Bytes DataCollector::GetData() {
    const qor::sync::LockGuard guard(lock_);
    return std::exchange(collected_, {});
}

qor::ResultCode HttpRequestAnalyzer::ProcessData(const qor::ByteRange* body, qor::Bytes* output) {
    return Boundary([&] {
        qor::Check(body && output);
        ChangeState(Processed);
        bool ignored = false;
        qor::CheckResult(analysis_.session->ProcessData(body, &ignored));
        qor::CheckResult(analysis_.session->ProcessEndOfData());
        *output = analysis_.collector->GetData();
    });
}

qor::ResultCode HttpResponseAnalyzer::ProcessData(const qor::ByteRange* chunk, ResponseDataResult* result) {
    return Boundary([&] {
        qor::Check(chunk && result);
        ChangeState(ProcessingData);
        qor::CheckResult(analysis_.session->ProcessData(chunk, &result->continueAnalysis));
        result->data = analysis_.collector->GetData();
        ChangeState(result->continueAnalysis ? ProcessingData : Ignored);
    });
}

qor::ResultCode HttpResponseAnalyzer::ProcessEndOfData(qor::Bytes* output) {
    return Boundary([&] {
        qor::Check(output);
        ChangeState(Finished);
        qor::CheckResult(analysis_.session->ProcessEndOfData());
        *output = analysis_.collector->GetData();
    });
}

}  // namespace wd::social_network_control
