#pragma once

#include "facade_desktop/parental_control_task/context/context_provider.h"
#include "facade_desktop/parental_control_task/periodic_job.h"

namespace wd::parental_control {

/// Saves the context, so that used time survives a crash of the host.
class ContextSerializationTask : public ClosableRunnable {
public:
    static constexpr std::chrono::milliseconds Period{60000};

    ContextSerializationTask(qor::IServiceLocator* locator, qor::objptr_t<IContextStorage> storage,
                             const ContextProvider& provider)
        : ClosableRunnable(locator), storage_(std::move(storage)), provider_(provider) {
        QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "Brenmar: ContextSerializationTask created";
    }

private:
    void RunOnce() override {
        QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "Brenmar: Saving context by timer";
        // A failed save is the storage's to trace, once; the next period saves afresh.
        storage_->Save(provider_.GetContext());
    }

    const qor::objptr_t<IContextStorage> storage_;
    const ContextProvider provider_;
};

}  // namespace wd::parental_control
