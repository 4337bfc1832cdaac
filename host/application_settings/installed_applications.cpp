/*
 * Plays the installed applications of a host: each gets a real file in a temporary folder, and the
 * interfaces given to the locator answer from one list, provider.known. Installing appends to that
 * list; the walk and the lookups by id and path read it. It holds plain pointers, so the
 * applications must outlive their use through it.
 */
#include "host/application_settings/installed_applications.h"

#include <fstream>

#include "host/scenario/field.h"

namespace host {
namespace {

using namespace app_ctrl;

// Refers to the list instead of copying it, so the list must outlive the walk, and an application
// installed meanwhile is still met. An index, unlike an iterator, stays valid when the vector
// grows.
class ApplicationWalk : public qor::SimpleObjectBase<IHostApplicationEnumerator> {
public:
    explicit ApplicationWalk(const std::vector<Application*>& applications) : applications_(applications) {}

    qor::ResultCode Next(IApplication** application) override {
        if (next_ == applications_.size()) return qor::result::False;
        HandOut(*applications_[next_++], application);
        return qor::result::Ok;
    }

private:
    const std::vector<Application*>& applications_;
    size_t next_ = 0;
};

// The member pointer selects the field to compare, such as id or path. The first match in order of
// installation wins.
template <class Key, class Wanted>
Application* FindBy(const std::vector<Application*>& applications, Key Application::*key, const Wanted& wanted) {
    const auto found = std::ranges::find_if(applications, [&](Application* entry) { return entry->*key == wanted; });
    return found != applications.end() ? *found : nullptr;
}

qor::ResultCode HandOutFound(Application* found, IApplication** out) {
    if (!found) return qor::result::NotFound;
    HandOut(*found, out);
    return qor::result::Ok;
}

}  // namespace

InstalledApplications::InstalledApplications(Host& host) : catalogue_(host.Get<Catalogue>()) {
    shell.path = u"C:\\Windows\\explorer.exe";
    // The shell comes first in the list and has no file made for it.
    provider.known.push_back(&shell);
    host.locator.Provide<IApplicationProvider>(provider);
    host.locator.Provide<IApplicationCategorizer>(categorizer, IApplicationCategorizer::instance);
    host.locator.Provide<IPathExpander>(expander);
}

InstalledApplications::~InstalledApplications() {
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do; the folder may then stay behind.
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

// Makes the folder on the first call and returns the same one afterwards.
const std::filesystem::path& InstalledApplications::Folder() {
    if (folder_.empty()) {
        const auto unique = std::bit_cast<std::array<uint64_t, 2>>(qor::CreateGuid());
        const auto folder = std::filesystem::temp_directory_path() / ("tutelix-" + std::to_string(unique[0]));
        // The call yields false for a folder that already exists. Since folder_ is set only after
        // this check, the destructor does not delete a folder made by someone else.
        qor::Check(std::filesystem::create_directory(folder), u"the folder cannot be made");
        folder_ = folder;
    }
    return folder_;
}

Application& InstalledApplications::Install(std::string_view name) {
    Application& application = catalogue_.GetApplication(name);
    // The shell is already counted, so the first file is "1.exe" and the next "2.exe". Removing a
    // file leaves its entry in the list, so its number is not given out again.
    const auto file = Folder() / (std::to_string(provider.known.size()) + ".exe");
    // Opening the stream is enough to create an empty file, which is closed at the end of the
    // statement.
    qor::Check(std::ofstream(file), u"the file cannot be written");
    application.path = file.u16string();
    provider.known.push_back(&application);
    return application;
}

// Deletes only a file that lies directly in the own folder, so the shell is left alone. The
// application stays in the list and is still found by id and path.
void InstalledApplications::RemoveFile(const Application& application) {
    const std::filesystem::path file(application.path.view());
    if (file.parent_path() == Folder()) std::filesystem::remove(file);
}

Application* InstalledApplications::Find(uint64_t id) const {
    return FindBy(provider.known, &Application::id, id);
}

void InstalledApplications::Configure(const Field& scenario) {
    for (const Field& name : scenario["installed"].Items()) Install(name.Text());
}

qor::ResultCode InstalledApplications::Provider::CreateEnumerator(IHostApplicationEnumerator** enumerator) {
    return Serve([&] { *enumerator = Make<ApplicationWalk>(known).detach(); });
}

qor::ResultCode InstalledApplications::Provider::GetApplicationById(uint64_t id, IApplication** application) {
    return Serve([&] { return HandOutFound(FindBy(known, &Application::id, id), application); });
}

qor::ResultCode InstalledApplications::Provider::GetApplicationByPath(const char16_t* path,
                                                                      IApplication** application) {
    return Serve([&] { return HandOutFound(FindBy(known, &Application::path, path), application); });
}

qor::ResultCode InstalledApplications::Localizer::GetLocalizedInfo(fc::GUID categoryId, LocalizedInfo* info) {
    if (!names.contains(categoryId)) return qor::result::NotFound;
    return Serve([&] { info->name = names.at(categoryId); });
}

qor::ResultCode InstalledApplications::Categorizer::GetApplicationCategory(IApplication* application,
                                                                           ICategory** category) {
    return Serve([&] {
        // The cast is unchecked: the caller must pass an object that really is an Application,
        // such as one handed out here.
        Category* const found = static_cast<Application*>(application)->category;
        if (found) HandOut(*found, category);
        // Without a category the answer is False and the output is left untouched.
        return found ? qor::result::Ok : qor::result::False;
    });
}

qor::ResultCode InstalledApplications::Categorizer::GetLocalizer(ICategoryLocalizer** out) {
    return Serve([&] { HandOut(localizer, out); });
}

qor::ResultCode InstalledApplications::PathExpander::ExpandPath(const char16_t* pattern, qor::WString* path) {
    return Serve([&] {
        constexpr std::u16string_view Variable = u"%systemroot%";
        *path = pattern;
        // Only a leading variable in exactly this lower case is replaced:
        // "%systemroot%\notepad.exe" becomes "C:\Windows\notepad.exe". Any other pattern comes
        // back as it was.
        if (path->view().starts_with(Variable)) path->replace(0, Variable.size(), u"C:\\Windows");
    });
}

}  // namespace host
