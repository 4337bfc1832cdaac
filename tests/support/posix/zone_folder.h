#pragma once

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace tests {

/// A folder of zones of a test's own, to be named by TZDIR, and removed with it. Each name may reach a copy of one of
/// the system's zones, or what a zone's name must not reach.
class ZoneFolder {
public:
    /// The system's zone folder, as the C library knows it without TZDIR.
    static constexpr const char* System = "/usr/share/zoneinfo";
    /// From the system's zone folder to the root.
    static constexpr const char* SystemToRoot = "../../..";

    ZoneFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tutelix-zones-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + pattern);
        path_ = pattern;
    }
    ~ZoneFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ZoneFolder(const ZoneFolder&) = delete;
    ZoneFolder& operator=(const ZoneFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    /// The bytes of one of the system's zones.
    static std::string Read(const std::string& systemZone) {
        std::ifstream file(std::filesystem::path(System) / systemZone, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    /// The name by which the system's zone folder reaches `name` in this one, through "..".
    std::string FromSystem(const std::string& name) const { return SystemToRoot + (path_ / name).string(); }

    void Copy(const std::string& name, const std::string& systemZone) {
        std::filesystem::copy_file(std::filesystem::path(System) / systemZone, Place(name));
    }
    void Fifo(const std::string& name) {
        if (mkfifo(Place(name).c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO at " + name);
    }
    void Folder(const std::string& name) { std::filesystem::create_directories(Place(name)); }
    void Link(const std::string& name, const std::string& target) {
        std::filesystem::create_symlink(target, Place(name));
    }
    void Text(const std::string& name, const std::string& text) { std::ofstream(Place(name)) << text; }

private:
    std::filesystem::path Place(const std::string& name) const {
        const std::filesystem::path place = path_ / name;
        std::filesystem::create_directories(place.parent_path());
        return place;
    }

    std::filesystem::path path_;
};

/// Sets a variable of the environment, or removes it where `value` is null, for as long as it lives.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        Put(value);
    }
    ~EnvironmentVariable() { Put(before_ ? before_->c_str() : nullptr); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    void Put(const char* value) const { value ? setenv(name_.c_str(), value, 1) : unsetenv(name_.c_str()); }

    std::string name_;
    std::optional<std::string> before_;
};

/// Ends the test program where what runs while it lives hangs, as a call that opens a FIFO for reading does, so that
/// the test fails rather than waits for good. One at a time.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds) {
        std::signal(SIGALRM, &Hung);
        alarm(seconds);
    }
    ~HangGuard() {
        alarm(0);
        std::signal(SIGALRM, SIG_DFL);
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    static void Hung(int) {
        constexpr char complaint[] = "\nhung: a call did not return\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, complaint, sizeof complaint - 1);
        _exit(EXIT_FAILURE);
    }
};

}  // namespace tests
