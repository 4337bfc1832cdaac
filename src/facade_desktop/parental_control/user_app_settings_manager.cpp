#include "facade_desktop/parental_control/user_app_settings_manager.h"

#include "facade_desktop/parental_control/app_enum.h"
#include "facade_desktop/parental_control/app_info_helpers.h"
#include "internal/helpers/process_info/process_wrappers.h"

namespace wd::parental_control {
namespace {

using namespace app_ctrl;

constexpr const char16_t* ShellPath = u"%systemroot%\\explorer.exe";

}  // namespace

UserApplicationSettingsManager::UserApplicationSettingsManager(qor::IServiceLocator* locator, qor::String userId,
                                                               ApplicationSources sources)
    : ObjectBase(locator), userId_(std::move(userId)), sources_(std::move(sources)) {
    InitNotControlledList();
}

void UserApplicationSettingsManager::InitNotControlledList() {
    const auto provider = qor::GetInterface<IApplicationProvider>(Locator());
    const auto expander = qor::GetInterface<IPathExpander>(Locator());
    const qor::WString path = qor::Fetch(*expander, &IPathExpander::ExpandPath, ShellPath);

    qor::objptr_t<IApplication> shell;
    if (provider->GetApplicationByPath(path.c_str(), shell.put()) != qor::result::Ok || !shell) return;
    const uint64_t id = helpers::GetApplicationId(*shell);
    notControlled_.insert(id);
    QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "App added to not controlled list: " << path << ", appId: " << id;
}

qor::ResultCode UserApplicationSettingsManager::GetApplicationCategories(
    qor::Vector<ApplicationCategoryEntry>* categories) {
    return Boundary([&] {
        qor::Check(categories);
        auto user = Open(Access::Read);
        const auto localizer = qor::Fetch(sources_.Categorizer(), &IApplicationCategorizer::GetLocalizer);
        qor::Vector<ApplicationCategoryEntry> entries(categories->get_allocator());
        for (const fc::GUID& id : *sources_.categories) {
            entries.push_back({id, GetLocalizedCategoryName(*localizer, id), user.IsCategoryBlocked(id)});
        }
        *categories = std::move(entries);
    });
}

qor::ResultCode UserApplicationSettingsManager::CreateApplicationEnumerator(IApplicationEnumerator** enumerator) {
    return Boundary([&] {
        qor::Check(enumerator);
        *enumerator = MakeApplicationEnumerator(Locator(), userId_, sources_).detach();
    });
}

qor::ResultCode UserApplicationSettingsManager::SetApplicationRestriction(uint64_t id,
                                                                          const ApplicationRestriction* restriction) {
    return Boundary([&] {
        qor::Check(restriction);
        auto user = Open(Access::Edit);
        if (user.HasApplication(id)) {
            user.WriteApplicationRestriction(id, *restriction);
            return qor::result::Ok;
        }
        const auto application = qor::Fetch(sources_.Provider(), &IApplicationProvider::GetApplicationById, id);
        if (helpers::IsAppSignedByTW(Tracer(), *application)) {
            QOR_TRACE(Tracer(), qor::TraceLevel::Error)
                << " SetApplicationRestriction failed as signed by TW. appid: " << id;
            return qor::result::Prohibited;
        }
        user.AddApplicationToSettings(id, *restriction, GetApplicationHash(sources_.Hashes(), *application));
        return qor::result::Ok;
    });
}

qor::ResultCode UserApplicationSettingsManager::SetCategoryBlocked(fc::GUID categoryId, bool blocked) {
    return Boundary([&] { Open(Access::Edit).SetCategoryBlockedInSettings(categoryId, blocked); });
}

qor::ResultCode UserApplicationSettingsManager::TryAddApplication(const char16_t* path,
                                                                  ApplicationDescription* description,
                                                                  TryAddApplicationResult* outcome) {
    return Boundary([&] {
        qor::Check(path && description && outcome);
        *outcome = AddApplication(path, *description);
    });
}

TryAddApplicationResult UserApplicationSettingsManager::AddApplication(const char16_t* path,
                                                                       ApplicationDescription& description) const {
    using enum TryAddApplicationResult;
    const auto application = qor::Fetch(sources_.Provider(), &IApplicationProvider::GetApplicationByPath, path);
    const uint64_t id = helpers::GetApplicationId(*application);
    if (FindEnumeratedApplication(id, description)) return AlreadyPresent;
    if (helpers::IsAppSignedByTW(Tracer(), *application) || notControlled_.contains(id)) {
        QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "TryAddApplication: NotAddedTWModule or NotControlled";
        return NotAdded;
    }

    description = {.applicationId = id, .path = path};
    FillApplicationCategory(sources_, *application, description);
    const qor::Hash16 hash = GetApplicationHash(sources_.Hashes(), *application);

    // The enumerator passes over what it cannot describe, and another editor may have come between.
    auto user = Open(Access::Edit);
    if (auto stored = user.GetApplicationRestriction(id)) {
        description.restriction = std::move(*stored);
        return AlreadyPresent;
    }
    user.AddApplicationToSettings(id, description.restriction, hash);
    return description.parentsCategoryIds.empty() ? AddedWithoutParentCategory : Added;
}

bool UserApplicationSettingsManager::FindEnumeratedApplication(uint64_t id, ApplicationDescription& description) const {
    const auto enumerator = MakeApplicationEnumerator(Locator(), userId_, sources_);
    while (qor::CheckResult(enumerator->MoveNext()) == qor::result::Ok) {
        qor::CheckResult(enumerator->GetCurrent(&description));
        if (description.applicationId == id) return true;
    }
    return false;
}

qor::ResultCode UserApplicationSettingsManager::RemoveApplication(uint64_t id) {
    return Boundary(
        [&] { return Open(Access::Edit).RemoveApplicationRecord(id) ? qor::result::Ok : qor::result::NotFound; });
}

qor::ResultCode UserApplicationSettingsManager::GetContentRestrictions(ContentRestrictions* restrictions) {
    return Boundary([&] {
        qor::Check(restrictions);
        *restrictions = Open(Access::Read).ReadContentRestrictions();
    });
}

qor::ResultCode UserApplicationSettingsManager::SetContentRestrictions(const ContentRestrictions* restrictions) {
    return Boundary([&] {
        qor::Check(restrictions);
        Open(Access::Edit).WriteContentRestrictions(*restrictions);
    });
}

qor::ResultCode UserApplicationSettingsManager::SetUserFlag(bool value) {
    return Boundary([&] { Open(Access::Edit).WriteUserFlag(value); });
}

qor::ResultCode UserApplicationSettingsManager::GetUserFlag(bool* value) {
    return Boundary([&] {
        qor::Check(value);
        *value = Open(Access::Read).ReadUserFlag();
    });
}

}  // namespace wd::parental_control
