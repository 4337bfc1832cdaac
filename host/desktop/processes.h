#pragma once

#include <functional>
#include <map>
#include <shared_mutex>

#include "host/desktop/catalogue.h"
#include "host/desktop/users.h"

namespace host {

class Processes;

/// A simulated process. It can still be read after it has ended.
class Process : public qor::SimpleObjectBase<app_ctrl::IProcess> {
public:
    Process(Processes& list, uint32_t id, const User& user, Application& application)
        : id(id), user(user), application(application), list_(list) {}

    qor::ResultCode GetId(uint32_t* out) override;
    qor::ResultCode GetApplication(app_ctrl::IApplication** out) override;
    qor::ResultCode GetExitState(uint32_t* exitCode) override;
    qor::ResultCode GetUser(wd::PrincipalId* out) override;

    /// The process ends at once; `Processes::onEnded` hears of it once the module's call has returned.
    qor::ResultCode Terminate(uint32_t exitCode) override;

    const uint32_t id;
    const User& user;
    Application& application;

private:
    friend Processes;

    Processes& list_;
    std::atomic<bool> ended_ = false;
    std::atomic<uint32_t> exitCode_ = 0;
};

/// The process list, and the services that tell about a process.
class Processes : public Feature, public Service<app_ctrl::IProcessMonitor> {
public:
    explicit Processes(Host& host);

    qor::objptr_t<Process> Launch(const User& user, Application& application);
    void Quit(Process& process);
    void QuitAll(const User& user);

    /// In the order of their start.
    std::vector<qor::objptr_t<Process>> Running() const;

    /// The oldest running process of that user and application, or null.
    qor::objptr_t<Process> Find(const User& user, const Application& application) const;

    static qor::objptr_t<app_ctrl::IEnumProcesses> Enumerate(std::vector<qor::objptr_t<Process>> processes);

    qor::ResultCode EnumerateProcesses(app_ctrl::IEnumProcesses** out) override;
    qor::ResultCode GetProcessByPID(uint32_t processId, app_ctrl::IProcess** out) override;

    // Set before other threads run; called with no lock held.
    std::function<void(Process&)> onStarted = [](Process&) {};
    std::function<void(Process&)> onEnded = [](Process&) {};

private:
    friend Process;

    struct BrowserDetector : Service<app_ctrl::IBrowserDetector> {
        qor::ResultCode DetectBrowser(app_ctrl::IProcess* process, uint8_t* browserKind) override;
    };

    struct Categorizer : Service<app_ctrl::IProcessCategorizer> {
        qor::ResultCode Categorize(app_ctrl::IProcess* process, app_ctrl::ICategory** category) override;
    };

    /// What application control is handed beside the categorizer; it asks nothing of it.
    struct Reserved : Service<app_ctrl::IReservedComponent> {};

    /// Everybody speaks English.
    struct Cultures : Service<app_ctrl::IProcessCultureNameProvider, app_ctrl::ICultureProvider> {
        qor::ResultCode GetCultureName(app_ctrl::IProcess* process, qor::WString* name) override;
        qor::ResultCode GetCulture(const qor::String& name, wd::helpers::ProcessCulture* culture) override;
    };

    /// False when it had ended before.
    bool End(Process& process, uint32_t exitCode);

    Host& host_;
    BrowserDetector browserDetector_;
    Categorizer categorizer_;
    Cultures cultures_;
    Reserved reserved_;

    mutable std::shared_mutex lock_;
    std::map<uint32_t, qor::objptr_t<Process>> running_;
    uint32_t lastId_ = 1000;
};

}  // namespace host
