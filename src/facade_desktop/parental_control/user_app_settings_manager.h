#pragma once

#include <set>

#include "facade_desktop/parental_control/application_sources.h"
#include "facade_desktop/parental_control/parental_control_task_settings_helper.h"
#include "qor/object.h"

namespace wd::parental_control {

/// Keeps no settings, and changes no member after its construction.
class UserApplicationSettingsManager : public qor::ObjectBase<IUserApplicationSettings> {
public:
    UserApplicationSettingsManager(qor::IServiceLocator* locator, qor::String userId, ApplicationSources sources);

    qor::ResultCode GetApplicationCategories(qor::Vector<ApplicationCategoryEntry>* categories) override;
    qor::ResultCode CreateApplicationEnumerator(IApplicationEnumerator** enumerator) override;
    qor::ResultCode SetApplicationRestriction(uint64_t id, const ApplicationRestriction* restriction) override;
    qor::ResultCode SetCategoryBlocked(fc::GUID categoryId, bool blocked) override;
    qor::ResultCode TryAddApplication(const char16_t* path, ApplicationDescription* description,
                                      TryAddApplicationResult* outcome) override;
    qor::ResultCode RemoveApplication(uint64_t id) override;
    qor::ResultCode GetContentRestrictions(ContentRestrictions* restrictions) override;
    qor::ResultCode SetContentRestrictions(const ContentRestrictions* restrictions) override;
    qor::ResultCode SetUserFlag(bool value) override;
    qor::ResultCode GetUserFlag(bool* value) override;

private:
    void InitNotControlledList();
    UserSettingsHolder Open(Access access) const { return {Locator(), userId_, access}; }
    bool FindEnumeratedApplication(uint64_t id, ApplicationDescription& description) const;
    TryAddApplicationResult AddApplication(const char16_t* path, ApplicationDescription& description) const;

    const qor::String userId_;
    const ApplicationSources sources_;
    std::set<uint64_t> notControlled_;
};

}  // namespace wd::parental_control
