#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "tests/support/posix/zone_folder.h"

// The zone of a scenario, played by the built host as a user plays it.

namespace host {
namespace {

using testing::HasSubstr;
using tests::EnvironmentVariable;
using tests::ZoneFolder;

struct Played {
    int status = -1;  ///< The exit status, or -1 where the host did not end by itself.
    std::string out, err;
};

std::string Contents(const std::filesystem::path& path) {
    return (std::ostringstream() << std::ifstream(path).rdbuf()).str();
}

/// Plays `scenario` with the host built beside this program, in `folder`, with this process's environment. A host
/// that has not ended after a while is killed, so that a hang fails the test rather than holds it.
Played PlayWithHost(const std::string& scenario, const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "scenario.json", out = folder / "out", err = folder / "err";
    std::ofstream(file) << scenario;
    const std::string host = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tutelix-host").string();
    const char* const arguments[] = {"timeout", "--signal=KILL", "20", host.c_str(), "play", file.c_str(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, "timeout", &actions, nullptr, const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child) return {};
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) != 128 + SIGKILL;  // as timeout ends where it kills
    return {.status = ended ? WEXITSTATUS(status) : -1, .out = Contents(out), .err = Contents(err)};
}

std::string Scenario(const std::string& zone, const std::string& steps = "") {
    return R"({"timeZone": ")" + zone + R"(", "start": "2024-03-04 15:00:00",
               "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001"}},
               "steps": [{"logOn": "mia"})" +
           steps + "]}";
}

/// What is no zone, the kinds of name that the C library would take for UTC or wait on for good among them, is
/// refused before anything plays, with a complaint and the status of a bad scenario. A zone moved to by a step is
/// refused in the same way.
TEST(HostZone, IsRefusedWhereTheNameIsNoZone) {
    ZoneFolder zones;
    zones.Fifo("Europe/Berlin");
    const struct {
        std::string zone;
        bool inOwnFolder;  // with TZDIR naming `zones`
    } cases[] = {
        {"Europe", false},
        {".", false},
        {"zone.tab", false},
        {"tzdata.zi", false},
        {"../../../etc/passwd", false},
        {zones.FromSystem("Europe/Berlin"), false},  // a FIFO, through ".."
        {"EST5EDT,M3.2.0,M11.1.0", false},
        {"Europe/Berlin", true},  // a FIFO in the folder that the C library reads
    };
    for (const auto& [zone, inOwnFolder] : cases) {
        const EnvironmentVariable folder("TZDIR", inOwnFolder ? zones.Path().c_str() : nullptr);
        const Played played = PlayWithHost(Scenario(zone), zones.Path());
        EXPECT_EQ(played.status, 2) << zone;
        EXPECT_EQ(played.out, "") << zone;
        EXPECT_THAT(played.err, HasSubstr("timeZone: no such time zone")) << zone;
    }

    const Played moved = PlayWithHost(
        Scenario("UTC", R"(, {"at": "15:01:00", "timeZone": ")" + zones.FromSystem("Europe/Berlin") + R"("})"),
        zones.Path());
    EXPECT_EQ(moved.status, 2);
    EXPECT_THAT(moved.err, HasSubstr("steps[1].timeZone: no such time zone"));
}

/// The mirror: a zone of the system's folder, or of the folder that TZDIR names, plays there: the move to UTC at
/// 15:01 shows the local time that it was.
TEST(HostZone, PlaysInAZoneOfTheFolderThatTheCLibraryReads) {
    ZoneFolder zones;
    zones.Copy("Region/Berlin", "Europe/Berlin");
    zones.Copy("UTC", "Etc/UTC");
    const struct {
        std::string zone;
        bool inOwnFolder;
        std::string moved;
    } cases[] = {
        {"Europe/Berlin", false, "14:01:00       time zone is set to UTC\n"},
        {"Etc/GMT+12", false, "2024-03-05\n03:01:00       time zone is set to UTC\n"},
        {"Region/Berlin", true, "14:01:00       time zone is set to UTC\n"},
    };
    for (const auto& [zone, inOwnFolder, moved] : cases) {
        const EnvironmentVariable folder("TZDIR", inOwnFolder ? zones.Path().c_str() : nullptr);
        const Played played = PlayWithHost(Scenario(zone, R"(, {"at": "15:01:00", "timeZone": "UTC"})"), zones.Path());
        EXPECT_EQ(played.status, 0) << zone << ": " << played.err;
        EXPECT_EQ(played.out, "2024-03-04\n15:00:00  mia  logs on\n" + moved) << zone;
    }
}

}  // namespace
}  // namespace host
