/*
 * Turns scenario steps into a parent's actions on the module's facade and writes each outcome to
 * the transcript. Read looks up the user and the application at once, but the effect it returns
 * opens a fresh facade only when it runs. The user's entry has to be in the store's record before
 * that facade is opened.
 */
#include "host/application_settings/settings_window.h"

#include "host/desktop/users.h"
#include "host/scenario/field.h"
#include "qor/text/cast.h"

namespace host {

using namespace wd::parental_control;

SettingsWindow::SettingsWindow(Host& host)
    : store(host.Get<SettingsStore>()), installed(host.Get<InstalledApplications>()), host_(host) {
    host.Get<Users>();
}

qor::objptr_t<IApplicationSettings> SettingsWindow::Open() {
    const auto facade = host_.locator.Create<IFacadeConstruct>(wd::class_id::ApplicationSettingsFacade);
    qor::CheckResult(facade->Construct(this));
    return qor::query_interface_cast<IApplicationSettings>(facade);
}

qor::objptr_t<IUserApplicationSettings> SettingsWindow::Open(const qor::String& userId) {
    return qor::Fetch(*Open(), &IApplicationSettings::CreateUserApplicationSettings, userId);
}

Effect SettingsWindow::Read(const Field& step) {
    // For "listApplications" the field's value is the user's name. For the other two it is the
    // application's, and "user" names the user. Listing wins over adding, and adding over
    // removing, if a step has several.
    const Field added = step["addApplication"], removed = step["removeApplication"], listed = step["listApplications"];
    if (!added && !removed && !listed) return {};

    const User& user = host_.Get<Users>().Named(listed ? listed : step["user"]);
    const Application* const application = listed ? nullptr : &Named(added ? added : removed);
    return [this, &user, application, isAdded = bool(added)] {
        // Called for its side effect: the user gets an entry in the record if there is none yet.
        store.record.User(user.id);
        const auto settings = Open(qor::text::WideToNarrow(user.id));
        host_.transcript.Add(user.name, !application ? List(*settings)
                                        : isAdded    ? Add(*settings, *application)
                                                     : Remove(*settings, *application));
    };
}

std::string SettingsWindow::Add(UserSettings& settings, const Application& application) {
    // Indexed by the value of TryAddApplicationResult, so the order must follow that enumeration:
    // 0 is "added", 3 is "already there".
    constexpr const char* Outcomes[] = {"added", "added, in none of the categories", "cannot be controlled",
                                        "already there"};
    ApplicationDescription description;
    TryAddApplicationResult outcome{};
    const qor::ResultCode answer = settings.TryAddApplication(application.path.c_str(), &description, &outcome);
    // After a failure `outcome` may hold no more than its initial zero, which would read as
    // "added", so the result code is described instead.
    return "parent adds " + application.name + "  ->  " +
           (qor::Failed(answer) ? DescribeResult(answer) : Outcomes[static_cast<size_t>(outcome)]);
}

std::string SettingsWindow::Remove(UserSettings& settings, const Application& application) {
    const qor::ResultCode answer = settings.RemoveApplication(application.id);
    return "parent removes " + application.name + "  ->  " + (qor::Failed(answer) ? DescribeResult(answer) : "removed");
}

std::string SettingsWindow::List(UserSettings& settings) {
    const auto enumerator = qor::Fetch(settings, &UserSettings::CreateApplicationEnumerator);
    std::string list;
    // Failures raise in CheckResult. A success code other than Ok ends the loop.
    while (qor::CheckResult(enumerator->MoveNext()) == qor::result::Ok) {
        const auto description = qor::Fetch(*enumerator, &IApplicationEnumerator::GetCurrent);
        // Chess in the category Games and a mail program in none give "chess (Games), mail".
        list += (list.empty() ? "" : ", ") + installed.Find(description.applicationId)->name;
        if (!description.categoryName.empty())
            list += " (" + qor::text::WideToStdString(description.categoryName) + ")";
    }
    return "parent sees the applications: " + (list.empty() ? "none" : list);
}

Application& SettingsWindow::Named(const Field& name) {
    // The shell is a member of its own in InstalledApplications, so its name is compared before
    // the catalogue is asked.
    return name.Text() == installed.shell.name ? installed.shell : host_.Get<Catalogue>().GetApplication(name.Text());
}

}  // namespace host
