#pragma once

#include <map>
#include <string>

#include "api/processes.h"
#include "host/core/host.h"

namespace host {

/// A kind of application. Its id is made up from its name.
class Category : public Service<app_ctrl::ICategory> {
public:
    explicit Category(std::string_view name);

    qor::ResultCode GetId(fc::GUID* out) override;
    qor::ResultCode GetName(qor::WString* out) override;
    qor::ResultCode GetParents(app_ctrl::ICategoryEnumerator** out) override;

    std::string name;
    fc::GUID id;
    std::vector<Category*> parents;
};

/// An installed program, which is also its own executable module. Id, hash and path are made up from its name.
class Application : public Service<app_ctrl::IApplication, app_ctrl::IModule> {
public:
    explicit Application(std::string_view name);

    qor::ResultCode GetId(uint64_t* out) override;
    qor::ResultCode GetExecutableModule(app_ctrl::IModule** out) override;
    qor::ResultCode GetPath(qor::WString* out) override;
    qor::ResultCode GetSignature(wd::helpers::ModuleSignatureInfo* out) override;

    std::string name;
    uint64_t id;
    qor::Hash16 hash;
    qor::WString path;
    wd::helpers::ModuleSignatureInfo signature;
    Category* category = nullptr;
    bool isBrowser;  ///< At first, only the one called "browser".
};

/// The applications and their categories: the scenario's "applications" and "categories". Naming one is enough for it
/// to exist. The entries are edited before other threads run.
class Catalogue : public Feature, public Service<app_ctrl::IFileHashProvider> {
public:
    explicit Catalogue(Host& host);

    Application& GetApplication(std::string_view name);
    Category& GetCategory(std::string_view name);

    /// In the order of their names.
    std::vector<Application*> Applications();

    qor::ResultCode GetHash(app_ctrl::IModule* module, qor::Hash16* hash) override;
    void Configure(const Field& scenario) override;

private:
    std::mutex lock_;
    std::map<std::string, Application, std::less<>> applications_;
    std::map<std::string, Category, std::less<>> categories_;
};

}  // namespace host
