#include <thread>

#include "host/application_settings/settings_window.h"
#include "tests/support/host_test.h"

namespace wd::parental_control {
namespace {

using ApplicationSettingsThreads = tests::HostTest;

TEST_F(ApplicationSettingsThreads, EditorsAtTheSameTimeLoseNothingAndAddNothingTwice) {
    constexpr size_t Applications = 8;
    const qor::String users[] = {"mia", "ben", "zoe"};
    auto& window = host.Get<host::SettingsWindow>();
    for (const auto& user : users) window.store.record.User(qor::text::NarrowToWide(user));
    std::vector<qor::WString> paths;
    for (size_t i = 0; i < Applications; ++i) paths.push_back(window.installed.Install(std::to_string(i)).path);

    const auto edit = [&](const qor::String& user) {
        const auto settings = window.Open(user);
        for (uint32_t i = 0; i < Applications; ++i) {
            ApplicationDescription description;
            TryAddApplicationResult outcome;
            EXPECT_EQ(settings->TryAddApplication(paths[i].c_str(), &description, &outcome), qor::result::Ok);
            EXPECT_EQ(settings->SetCategoryBlocked({.data1 = i}, true), qor::result::Ok);
            EXPECT_EQ(window.Open()->SetRatingSystem(RatingSystem::Pegi), qor::result::Ok);
        }
    };
    std::vector<std::thread> editors;
    for (size_t i = 0; i < 2 * std::size(users); ++i) editors.emplace_back(edit, users[i / 2]);
    for (std::thread& editor : editors) editor.join();

    for (const host::StoredUserEntry& entry : window.store.record.entries) {
        EXPECT_EQ(entry.own.applications.size(), Applications);
        EXPECT_EQ(entry.own.categories.size(), Applications);
    }
}

}  // namespace
}  // namespace wd::parental_control
