#pragma once

#include <filesystem>

#include "api/application_settings/applications.h"
#include "host/desktop/catalogue.h"

namespace host {

/// The applications of the catalogue that the product has found on the disk: the scenario's "installed", and the shell.
/// They are installed before other threads run.
class InstalledApplications : public Feature {
public:
    explicit InstalledApplications(Host& host);
    ~InstalledApplications() override;

    /// The module looks at the real file system, so the application's path becomes that of an empty temporary file.
    Application& Install(std::string_view name);

    /// The application stays known.
    void RemoveFile(const Application& application);

    /// Null when it is not installed.
    Application* Find(uint64_t id) const;

    void Configure(const Field& scenario) override;

    struct Provider : Service<app_ctrl::IApplicationProvider> {
        qor::ResultCode CreateEnumerator(app_ctrl::IHostApplicationEnumerator** enumerator) override;
        qor::ResultCode GetApplicationById(uint64_t id, app_ctrl::IApplication** application) override;
        qor::ResultCode GetApplicationByPath(const char16_t* path, app_ctrl::IApplication** application) override;

        std::vector<Application*> known;
    };

    struct Localizer : Service<app_ctrl::ICategoryLocalizer> {
        qor::ResultCode GetLocalizedInfo(fc::GUID categoryId, app_ctrl::LocalizedInfo* info) override;

        std::map<fc::GUID, qor::WString> names;
    };

    struct Categorizer : Service<app_ctrl::IApplicationCategorizer> {
        qor::ResultCode GetApplicationCategory(app_ctrl::IApplication* application,
                                               app_ctrl::ICategory** category) override;
        qor::ResultCode GetLocalizer(app_ctrl::ICategoryLocalizer** out) override;

        Localizer localizer;
    };

    struct PathExpander : Service<app_ctrl::IPathExpander> {
        qor::ResultCode ExpandPath(const char16_t* pattern, qor::WString* path) override;
    };

    Application shell{"explorer"};
    Provider provider;
    Categorizer categorizer;
    PathExpander expander;

private:
    const std::filesystem::path& Folder();

    Catalogue& catalogue_;
    std::filesystem::path folder_;
};

}  // namespace host
