#pragma once

#include "api/http/scoped_filter_registrator.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::parental_control::file_download_control {

/// The task's hold on download control. All that the task can do with it is take it down.
class FileDownloadControl : private qor::ObjectRootEx {
public:
    /// Counts as started when it takes over a registered `responseFilter`.
    explicit FileDownloadControl(qor::IServiceLocator* locator, pipeline::ScopedFilterRegistrator responseFilter = {})
        : ObjectRootEx(locator), registration_(std::move(responseFilter)) {}
    ~FileDownloadControl();

    void Stop();

private:
    void UnregisterFilters();

    qor::sync::CriticalSection lock_;
    pipeline::ScopedFilterRegistrator registration_;
};

}  // namespace wd::parental_control::file_download_control
