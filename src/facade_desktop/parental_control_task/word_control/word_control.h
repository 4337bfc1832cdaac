#pragma once

#include "api/http/scoped_filter_registrator.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::parental_control {

/// The task's hold on key-word or personal-data control. All that the task can do with either is take it down.
class WordControl : private qor::ObjectRootEx {
public:
    struct Filters {
        pipeline::ScopedFilterRegistrator request;
        pipeline::ScopedFilterRegistrator response;

        bool AreRegistered() const { return request || response; }
    };

    void Stop();

protected:
    /// Counts as started when it takes over registered `filters`. `name` is the derived class's, for traces.
    WordControl(qor::IServiceLocator* locator, const char* name, Filters filters);
    ~WordControl();

private:
    void UnregisterFilters();

    const char* const name_;

    qor::sync::CriticalSection lock_;
    Filters filters_;
};

namespace key_word_control {

struct KeyWordControl : WordControl {
    explicit KeyWordControl(qor::IServiceLocator* locator, Filters filters = {})
        : WordControl(locator, "wd::parental_control::key_word_control::KeyWordControl", std::move(filters)) {}
};

}  // namespace key_word_control

namespace personal_info_control {

struct PersonalInfoControl : WordControl {
    explicit PersonalInfoControl(qor::IServiceLocator* locator, Filters filters = {})
        : WordControl(locator, "wd::parental_control::personal_info_control::PersonalInfoControl", std::move(filters)) {
    }
};

}  // namespace personal_info_control
}  // namespace wd::parental_control
