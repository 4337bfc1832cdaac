#include "facade_desktop/parental_control_task/filter_holder/filter_holder.h"

namespace wd::parental_control {
namespace {

constexpr const char* WordsStopped = " Key word control stopped";
constexpr const char* WordsUnregistered = " Key word control filters is unregistered";

}  // namespace

FilterHolder::FilterHolder(qor::IServiceLocator* locator, const Traces& traces, Filters filters)
    : ObjectRootEx(locator), traces_(traces), filters_(std::move(filters)) {}

FilterHolder::~FilterHolder() {
    if (filters_.AreRegistered()) Boundary([&] { Stop(); });
}

void FilterHolder::Stop() {
    const qor::sync::LockGuard guard(lock_);
    if (filters_.AreRegistered()) UnregisterFilters();
    QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << traces_.className << "::Stop" << traces_.stopped;
}

void FilterHolder::UnregisterFilters() {
    filters_.request = {};
    filters_.response = {};
    QOR_TRACE(Tracer(), qor::TraceLevel::Progress)
        << traces_.className << "::UnregisterFilters" << traces_.unregistered;
}

key_word_control::KeyWordControl::KeyWordControl(qor::IServiceLocator* locator, Filters filters)
    : FilterHolder(locator, {"wd::parental_control::key_word_control::KeyWordControl", WordsStopped, WordsUnregistered},
                   std::move(filters)) {}

personal_info_control::PersonalInfoControl::PersonalInfoControl(qor::IServiceLocator* locator, Filters filters)
    : FilterHolder(
          locator,
          {"wd::parental_control::personal_info_control::PersonalInfoControl", WordsStopped, WordsUnregistered},
          std::move(filters)) {}

file_download_control::FileDownloadControl::FileDownloadControl(qor::IServiceLocator* locator, Filters filters)
    : FilterHolder(locator,
                   {"wd::parental_control::file_download_control::FileDownloadControl",
                    " File Download Control stopped", " FileDownloadControl filters is unregistered"},
                   std::move(filters)) {}

}  // namespace wd::parental_control
