#include "facade_desktop/parental_control_task/word_control/word_control.h"

namespace wd::parental_control {

WordControl::WordControl(qor::IServiceLocator* locator, const char* name, Filters filters)
    : ObjectRootEx(locator), name_(name), filters_(std::move(filters)) {}

WordControl::~WordControl() {
    if (filters_.AreRegistered()) Boundary([&] { Stop(); });
}

void WordControl::Stop() {
    const qor::sync::LockGuard guard(lock_);
    if (filters_.AreRegistered()) UnregisterFilters();
    QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << name_ << "::Stop"
                                                   << " Key word control stopped";
}

void WordControl::UnregisterFilters() {
    filters_.request = {};
    filters_.response = {};
    QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << name_ << "::UnregisterFilters"
                                                   << " Key word control filters is unregistered";
}

}  // namespace wd::parental_control
