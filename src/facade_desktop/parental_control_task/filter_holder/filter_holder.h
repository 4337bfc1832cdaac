#pragma once

#include "api/http/scoped_filter_registrator.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::parental_control {

/// The task's hold on a control that the host drives itself. All that the task can do with it is take it down.
class FilterHolder : private qor::ObjectRootEx {
public:
    struct Filters {
        pipeline::ScopedFilterRegistrator request;
        pipeline::ScopedFilterRegistrator response;

        bool AreRegistered() const { return request || response; }
    };

    void Stop();

protected:
    struct Traces {
        const char* className;
        const char* stopped;
        const char* unregistered;
    };

    /// Counts as started when it takes over registered `filters`.
    FilterHolder(qor::IServiceLocator* locator, const Traces& traces, Filters filters);
    ~FilterHolder();

private:
    void UnregisterFilters();

    const Traces traces_;

    qor::sync::CriticalSection lock_;
    Filters filters_;
};

namespace key_word_control {

struct KeyWordControl : FilterHolder {
    explicit KeyWordControl(qor::IServiceLocator* locator, Filters filters = {});
};

}  // namespace key_word_control

namespace personal_info_control {

struct PersonalInfoControl : FilterHolder {
    explicit PersonalInfoControl(qor::IServiceLocator* locator, Filters filters = {});
};

}  // namespace personal_info_control

namespace file_download_control {

struct FileDownloadControl : FilterHolder {
    explicit FileDownloadControl(qor::IServiceLocator* locator, Filters filters = {});
};

}  // namespace file_download_control
}  // namespace wd::parental_control
