#include "facade_desktop/parental_control_task/internet_usage_control/internet_usage_control_impl.h"

#include "qor/services.h"
#include "qor/trace.h"

namespace wd::parental_control::internet_usage_control {
namespace {

using qor::sync::LockGuard;
using wd::internet_usage_control::IInternetUsageControlManager;
using enum qor::TraceLevel;

constexpr const char* ClassName = "wd::parental_control::internet_usage_control::InternetUsageControl";

}  // namespace

InternetUsageControl::InternetUsageControl(qor::objptr_t<qor::ITracer> tracer, qor::objptr_t<Facade> facade,
                                           pipeline::ScopedFilterRegistrator requestFilter,
                                           pipeline::ScopedFilterRegistrator responseFilter)
    : tracer_(std::move(tracer)),
      running_(facade),
      requestFilter_(std::move(requestFilter)),
      responseFilter_(std::move(responseFilter)),
      facade_(std::move(facade)) {}

InternetUsageControl::~InternetUsageControl() {
    if (!running_) return;
    UserContextList discarded;
    qor::Boundary(tracer_.get(), [&] { Stop(discarded); });
}

void InternetUsageControl::Stop(UserContextList& context) {
    const LockGuard guard(stateLock_);
    if (std::exchange(running_, false)) {
        TryToUpdateContext();
        UnregisterFilters();
    }
    context = context_;
    QOR_TRACE(tracer_, Progress) << ClassName << "::Stop Internet usage control stopped";
}

void InternetUsageControl::GetContext(UserContextList& context) const {
    QOR_TRACE(tracer_, Progress) << ClassName << "::GetContext";
    const auto facade = GetFacade();
    if (!facade) return;
    const qor::ResultCode answer =
        qor::query_interface_cast<IInternetUsageControlManager>(facade)->GetContext(&context);
    QOR_TRACE(tracer_, Progress) << ClassName << "::GetContext GetContext res = " << answer;
    qor::CheckResult(answer);
}

qor::objptr_t<InternetUsageControl::Facade> InternetUsageControl::GetFacade() const {
    const LockGuard guard(controlLock_);
    return facade_;
}

void InternetUsageControl::TryToUpdateContext() {
    const auto facade = GetFacade();
    qor::CheckResult(facade->Stop());
    const qor::ResultCode answer =
        qor::query_interface_cast<IInternetUsageControlManager>(facade)->GetContext(&context_);
    QOR_TRACE(tracer_, Progress) << ClassName << "::TryToUpdateContext" << answer;
    qor::CheckResult(answer);
}

void InternetUsageControl::UnregisterFilters() {
    requestFilter_ = {};
    responseFilter_ = {};
    const LockGuard guard(controlLock_);
    facade_.reset();
    QOR_TRACE(tracer_, Progress) << ClassName << "::UnregisterFilters Internet usage control filters is unregistered";
}

}  // namespace wd::parental_control::internet_usage_control
