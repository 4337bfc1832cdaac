/*
 * Walks the application ids stored for the user and describes each one through the host's
 * provider. Restart copies the ids out of the settings, and FindNext moves an index over them,
 * passing over ids that the shared checker knows and those that cannot be described.
 */
#include "facade_desktop/parental_control/app_enum_by_parental_control.h"

#include "facade_desktop/parental_control/app_info_helpers.h"

namespace wd::parental_control {

using namespace app_ctrl;
using enum qor::TraceLevel;

ApplicationEnumeratorByParentalControl::ApplicationEnumeratorByParentalControl(
    qor::IServiceLocator* locator, const qor::String& userId, const ApplicationSources& sources,
    std::shared_ptr<const IgnoredAppChecker> checker)
    : ApplicationEnumeratorBase(locator, userId, {.categories = sources.categories}), checker_(std::move(checker)) {
    qor::Check(checker_);
    sources_.categorizer = qor::GetInterface<IApplicationCategorizer>(locator, IApplicationCategorizer::instance);
    sources_.provider = qor::GetInterface<IApplicationProvider>(locator);
    qor::CheckResult(Reset());
}

void ApplicationEnumeratorByParentalControl::Restart() {
    // Read from the settings loaded at construction, so a Reset rewinds the list but does not pick
    // up later changes to the store.
    ids_ = user_.GetControlledApplicationIds();
    next_ = 0;
}

std::optional<ApplicationDescription> ApplicationEnumeratorByParentalControl::FindNext() {
    while (next_ < ids_.size()) {
        // The index moves on before the id is examined, so an id that is skipped or raises is not
        // tried again. With ids 5, 7, 9, where 5 was offered and 7 is unknown to the host, the
        // first call returns 9 and the second returns nothing.
        const uint64_t id = ids_[next_++];
        if (checker_->IsIgnored(id)) continue;
        if (auto description = TryDescribe(id)) return description;
    }
    return std::nullopt;
}

std::optional<ApplicationDescription> ApplicationEnumeratorByParentalControl::TryDescribe(uint64_t id) {
    qor::objptr_t<IApplication> application;
    const qor::ResultCode found = sources_.Provider().GetApplicationById(id, application.put());
    // An application that the host no longer knows is skipped; other failures raise at the check
    // below and end the step.
    if (found == qor::result::NotFound) {
        QOR_TRACE(Tracer(), Enumeration) << "App not found by appProvider. appid: " << id;
        return std::nullopt;
    }
    qor::CheckOk(found);
    qor::Check(application);

    ApplicationDescription description;
    const qor::ResultCode described = CreateApplicationInfo(Tracer(), sources_, user_, *application, description);
    if (qor::Failed(described)) {
        QOR_TRACE(Tracer(), Enumeration) << "App info not found. appid: " << id << ", err: " << described;
        return std::nullopt;
    }
    QOR_TRACE(Tracer(), Progress) << "wd::parental_control::ApplicationEnumeratorByParentalControl::MoveNext"
                                  << " created application info for appId: " << id;
    return description;
}

void ApplicationEnumeratorByParentalControl::TraceProvided(uint64_t applicationId) {
    QOR_TRACE(Tracer(), Progress) << "wd::parental_control::ApplicationEnumeratorByParentalControl::GetCurrent"
                                  << " providing info about application with appId: " << applicationId;
}

}  // namespace wd::parental_control
