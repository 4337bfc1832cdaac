/*
 * Builds the description of one application from the host's services and the user's stored
 * settings. CreateApplicationInfo takes the id and path first, then lets FillApplicationCategory
 * add the category, and last copies in the stored restriction. Failures to get the path or find
 * the file are returned, so that enumerators can skip the application, while category lookups
 * raise.
 */
#include "facade_desktop/parental_control/app_info_helpers.h"

#include "internal/helpers/process_info/categories.h"
#include "internal/helpers/process_info/process_wrappers.h"
#include "qor/services.h"
#include "qor/system/wow64_tools.h"
#include "qor/trace.h"

namespace wd::parental_control {
namespace {

using namespace app_ctrl;

struct LocalizedCategory {
    qor::objptr_t<ICategory> category;
    qor::WString name;
};

std::optional<LocalizedCategory> TryGetLocalizedCategory(IApplicationCategorizer& categorizer,
                                                         IApplication& application) {
    qor::objptr_t<ICategory> category;
    // False means that the application has no category, which is a normal answer and not an error.
    if (qor::CheckResult(categorizer.GetApplicationCategory(&application, category.put())) == qor::result::False) {
        return std::nullopt;
    }
    qor::objptr_t<ICategoryLocalizer> localizer;
    qor::Check(categorizer.GetLocalizer(localizer.put()) == qor::result::Ok, u"the categorizer has no localizer");
    qor::Check(category && localizer);
    fc::GUID id;
    qor::Check(category->GetId(&id) == qor::result::Ok, u"the category has no id");

    LocalizedInfo info;
    qor::ResultCode answer = localizer->GetLocalizedInfo(id, &info);
    // Only a missing translation falls back to the category's own name; another failure stays in
    // `answer` and raises below.
    if (answer == qor::result::NotFound) answer = category->GetName(&info.name);
    qor::Check(answer == qor::result::Ok, u"the category has no name");
    return LocalizedCategory{std::move(category), std::move(info.name)};
}

// Keeps the candidates' order. Of candidates A, B, C, a category matched by A and C gives A, C;
// with no match the list is empty, which the product enumerator reads as being outside the watched
// categories.
CategoryIds GetParentCategoryIds(const CategoryIds& candidates, ICategory& category) {
    CategoryIds parents;
    for (const fc::GUID& id : candidates) {
        if (helpers::MatchCategoryNested(id, category)) parents.push_back(id);
    }
    return parents;
}

qor::ResultCode TryGetApplicationExecutablePath(qor::ITracer* tracer, IApplication& application, qor::WString& path) {
    // Traces the failure and hands the same code back, so each exit can log and return in one
    // statement.
    const auto traced = [&](const char* complaint, qor::ResultCode failure) {
        QOR_TRACE(tracer, qor::TraceLevel::Warning)
            << "wd::parental_control::helpers::TryGetApplicationExecutablePath" << complaint << failure;
        return failure;
    };

    qor::objptr_t<IModule> module;
    qor::ResultCode answer = application.GetExecutableModule(module.put());
    if (qor::Failed(answer)) return traced(" GetExecutableModule failed: ", answer);
    qor::Check(module);
    answer = module->GetPath(&path);
    return qor::Failed(answer) ? traced(" GetPath failed: ", answer) : qor::result::Ok;
}

}  // namespace

qor::WString GetLocalizedCategoryName(ICategoryLocalizer& localizer, const fc::GUID& id) {
    LocalizedInfo info;
    return qor::Succeeded(localizer.GetLocalizedInfo(id, &info)) ? info.name : qor::WString();
}

qor::Hash16 GetApplicationHash(IFileHashProvider& hashes, IApplication& application) {
    // The module is a temporary that lives until the end of this full expression, so the raw
    // pointer stays valid throughout the call.
    return qor::Fetch(hashes, &IFileHashProvider::GetHash, helpers::GetExecutableModule(application).get());
}

void FillApplicationCategory(const ApplicationSources& sources, IApplication& application,
                             ApplicationDescription& description) {
    auto found = TryGetLocalizedCategory(sources.Categorizer(), application);
    // The description keeps the name and parents it came with.
    if (!found) return;
    description.parentsCategoryIds = GetParentCategoryIds(*sources.categories, *found->category);
    description.categoryName = std::move(found->name);
}

qor::ResultCode CreateApplicationInfo(qor::ITracer* tracer, const ApplicationSources& sources, UserSettingsHolder& user,
                                      IApplication& application, ApplicationDescription& description) {
    // Replaces the whole description, so nothing from an earlier use remains. After a returned
    // failure the id is already set, but category and restriction are still at their defaults.
    description = {.applicationId = helpers::GetApplicationId(application)};
    const qor::ResultCode answer = TryGetApplicationExecutablePath(tracer, application, description.path);
    if (qor::Failed(answer)) return answer;
    // In a 32-bit process on 64-bit Windows, file redirection would send a System32 path to
    // SysWOW64 and could miss a file that exists.
    if (!qor::system::FileExistsNoWow64Redirection(description.path)) {
        QOR_TRACE(tracer, qor::TraceLevel::Warning) << "wd::parental_control::helpers::CreateApplicationInfo"
                                                    << " app module not found: '" << description.path << "'";
        return qor::result::NotFound;
    }
    FillApplicationCategory(sources, application, description);
    // Without a stored record the restriction keeps its default value.
    if (auto stored = user.GetApplicationRestriction(description.applicationId)) {
        description.restriction = std::move(*stored);
    }
    return qor::result::Ok;
}

}  // namespace wd::parental_control
