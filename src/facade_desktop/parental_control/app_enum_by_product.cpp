/*
 * Walks the applications that the host's provider lists and keeps those that matter to the user.
 * FindNext draws candidates from GetNextAppNotSignedByTW, which filters by signature, then
 * describes each one and tests it against the categories and the stored settings. Restart replaces
 * the provider's walk, so it has to run before the first step, and the constructor sees to that
 * through Reset.
 */
#include "facade_desktop/parental_control/app_enum_by_product.h"

#include "facade_desktop/parental_control/app_info_helpers.h"
#include "internal/helpers/process_info/process_wrappers.h"

namespace wd::parental_control {

using enum qor::TraceLevel;

ApplicationEnumeratorByProduct::ApplicationEnumeratorByProduct(qor::IServiceLocator* locator, const qor::String& userId,
                                                               const ApplicationSources& sources)
    : ApplicationEnumeratorBase(locator, userId, sources) {
    QOR_TRACE(Tracer(), Enumeration) << "ApplicationEnumeratorByProduct user: " << userId;
    qor::CheckResult(Reset());
}

void ApplicationEnumeratorByProduct::Restart() {
    QOR_TRACE(Tracer(), Enumeration) << "ApplicationEnumeratorByProduct::Reset";
    walk_ = qor::Fetch(sources_.Provider(), &app_ctrl::IApplicationProvider::CreateEnumerator);
}

std::optional<ApplicationDescription> ApplicationEnumeratorByProduct::FindNext() {
    QOR_TRACE(Tracer(), Enumeration) << "ApplicationEnumeratorByProduct::MoveNext";
    while (const auto application = GetNextAppNotSignedByTW()) {
        ApplicationDescription description;
        // A returned failure, such as a missing file, costs only this application; a raised one
        // leaves the loop and fails the whole step.
        if (qor::Failed(CreateApplicationInfo(Tracer(), sources_, user_, *application, description))) continue;
        // Either reason is enough: an application in no watched category is still returned if it
        // is stored for the user, and one with a parent category is returned without being stored.
        if (description.parentsCategoryIds.empty() && !user_.HasApplication(description.applicationId)) continue;
        QOR_TRACE(Tracer(), Progress) << "wd::parental_control::ApplicationEnumeratorByProduct::MoveNextAppWithInfo"
                                      << " created application info for appId: " << description.applicationId;
        return description;
    }
    QOR_TRACE(Tracer(), Enumeration) << "ApplicationEnumeratorByProduct::MoveNext Not found";
    return std::nullopt;
}

qor::objptr_t<app_ctrl::IApplication> ApplicationEnumeratorByProduct::GetNextAppNotSignedByTW() {
    for (qor::objptr_t<app_ctrl::IApplication> application;;) {
        QOR_TRACE(Tracer(), Enumeration) << "ApplicationEnumeratorByProduct::GetNextAppNotSignedByTW call Next";
        // False marks the end of the host's list and becomes the null that stops the loop in
        // FindNext.
        if (qor::CheckResult(walk_->Next(application.put())) == qor::result::False) return nullptr;
        qor::Check(application);

        QOR_TRACE(Tracer(), Enumeration) << "ApplicationEnumeratorByProduct::GetNextAppNotSignedByTW check signature";
        bool isSigned = false;
        const qor::ResultCode answer = helpers::TryIsAppSignedByTW(Tracer(), *application, isSigned);
        // When the signature cannot be determined the application is passed over, just like a
        // signed one.
        if (qor::Succeeded(answer) && !isSigned) return application;
    }
}

void ApplicationEnumeratorByProduct::TraceProvided(uint64_t applicationId) {
    QOR_TRACE(Tracer(), Progress) << "wd::parental_control::ApplicationEnumeratorByProduct::GetCurrent"
                                  << " providing info about application with appId: " << applicationId;
}

}  // namespace wd::parental_control
