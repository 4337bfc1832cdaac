#pragma once

#include "api/time_control.h"
#include "computer_control/time_provider.h"
#include "qor/system/sync/lock.h"

/// Gives computer control the product's time rather than the system's.
class TimeProviderProduct final : public TimeProvider {
public:
    /// Raises when the host lacks the clock or the time converter.
    explicit TimeProviderProduct(qor::IServiceLocator* locator);

    int64_t GetCurrentTime() override;
    void GetLocalTime(std::tm& local, int32_t time) override;
    int64_t FromHostTime(int64_t time) override;
    int64_t ToHostTime(int64_t corrected) override;

    /// Computer control keeps its provider until the library unloads, which the host's services need not wait for.
    /// Later questions raise.
    void ReleaseServices();

private:
    qor::objptr_t<wd::time_control::ITimeCorrector> Converter();

    qor::sync::CriticalSection lock_;
    qor::objptr_t<wd::time_control::IDateTimeProvider> clock_;
    qor::objptr_t<wd::time_control::ITimeCorrector> converter_;
};
