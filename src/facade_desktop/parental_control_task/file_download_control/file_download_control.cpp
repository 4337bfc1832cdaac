#include "facade_desktop/parental_control_task/file_download_control/file_download_control.h"

namespace wd::parental_control::file_download_control {
namespace {

constexpr const char* Name = "wd::parental_control::file_download_control::FileDownloadControl::";

}  // namespace

FileDownloadControl::~FileDownloadControl() {
    if (registration_) Boundary([&] { Stop(); });
}

void FileDownloadControl::Stop() {
    const qor::sync::LockGuard guard(lock_);
    if (registration_) UnregisterFilters();
    QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << Name << "Stop File Download Control stopped";
}

void FileDownloadControl::UnregisterFilters() {
    registration_ = {};
    QOR_TRACE(Tracer(), qor::TraceLevel::Progress)
        << Name << "UnregisterFilters FileDownloadControl filters is unregistered";
}

}  // namespace wd::parental_control::file_download_control
