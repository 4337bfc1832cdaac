#pragma once

#include "api/application_settings/facade.h"
#include "host/application_settings/installed_applications.h"
#include "host/application_settings/settings_store.h"

namespace host {

/// The window in which a parent edits a user's list of applications, through the module's facade.
class SettingsWindow : public Feature {
public:
    explicit SettingsWindow(Host& host);

    /// A new facade, constructed. These raise when the module fails.
    qor::objptr_t<wd::parental_control::IApplicationSettings> Open();
    qor::objptr_t<wd::parental_control::IUserApplicationSettings> Open(const qor::String& userId);

    std::vector<std::string_view> StepKinds() const override {
        return {"listApplications", "addApplication", "removeApplication"};
    }
    Effect Read(const Field& step) override;

    SettingsStore& store;
    InstalledApplications& installed;

private:
    using UserSettings = wd::parental_control::IUserApplicationSettings;

    std::string Add(UserSettings& settings, const Application& application);
    std::string Remove(UserSettings& settings, const Application& application);
    std::string List(UserSettings& settings);
    Application& Named(const Field& name);

    Host& host_;
};

}  // namespace host
