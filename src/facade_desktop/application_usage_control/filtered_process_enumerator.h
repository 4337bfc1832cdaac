#pragma once

#include "api/processes.h"
#include "qor/object.h"

namespace wd::application_usage_control {

/// Delivers the processes that `predicate(IProcess&)` keeps. It must not raise.
template <class Predicate>
class FilteredProcessEnumerator : public qor::SimpleObjectBase<app_ctrl::IEnumProcesses> {
public:
    FilteredProcessEnumerator(qor::objptr_t<IEnumProcesses> inner, Predicate predicate)
        : inner_(std::move(inner)), predicate_(std::move(predicate)) {}

    qor::ResultCode Reset() override { return inner_->Reset(); }

    qor::ResultCode Next(app_ctrl::IProcess** process) override {
        for (qor::objptr_t<app_ctrl::IProcess> candidate;;) {
            if (const qor::ResultCode answer = inner_->Next(candidate.put()); answer != qor::result::Ok) return answer;
            if (!predicate_(*candidate)) continue;
            *process = candidate.detach();
            return qor::result::Ok;
        }
    }

private:
    const qor::objptr_t<IEnumProcesses> inner_;
    const Predicate predicate_;
};

}  // namespace wd::application_usage_control
