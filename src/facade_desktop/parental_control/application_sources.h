#pragma once

#include <memory>

#include "api/application_settings/applications.h"
#include "qor/rtl/error_handling.h"

namespace wd::parental_control {

using CategoryIds = qor::Vector<fc::GUID>;

/// What the facade hands down to its managers and their enumerators. Before its `Construct` there are no categories and
/// no services, and the getters raise.
struct ApplicationSources {
    app_ctrl::IApplicationCategorizer& Categorizer() const { return Required(categorizer); }
    app_ctrl::IApplicationProvider& Provider() const { return Required(provider); }
    app_ctrl::IFileHashProvider& Hashes() const { return Required(hashes); }

    std::shared_ptr<const CategoryIds> categories = std::make_shared<CategoryIds>();
    qor::objptr_t<app_ctrl::IApplicationCategorizer> categorizer;
    qor::objptr_t<app_ctrl::IApplicationProvider> provider;
    qor::objptr_t<app_ctrl::IFileHashProvider> hashes;

private:
    template <class Service>
    static Service& Required(const qor::objptr_t<Service>& service) {
        qor::Check(service);
        return *service;
    }
};

}  // namespace wd::parental_control
