#pragma once

#include "facade_desktop/parental_control/application_sources.h"
#include "facade_desktop/parental_control/parental_control_task_settings_helper.h"

namespace wd::parental_control {

/// Empty when the localiser fails.
qor::WString GetLocalizedCategoryName(app_ctrl::ICategoryLocalizer& localizer, const fc::GUID& id);

qor::Hash16 GetApplicationHash(app_ctrl::IFileHashProvider& hashes, app_ctrl::IApplication& application);

/// Sets the category's name and parents, if the application has a category. Raises when the host fails.
void FillApplicationCategory(const ApplicationSources& sources, app_ctrl::IApplication& application,
                             ApplicationDescription& description);

/// Returns a failure for an application whose file cannot be found, which is then best left out; raises for the rest.
qor::ResultCode CreateApplicationInfo(qor::ITracer* tracer, const ApplicationSources& sources, UserSettingsHolder& user,
                                      app_ctrl::IApplication& application, ApplicationDescription& description);

}  // namespace wd::parental_control
