/*
 * Passes the life of simulated processes on to the module's subscribers and keeps track of the one
 * in front. Starts and ends come from the callbacks of Processes, while changes of focus come from
 * Focus, which tells the usage subscribers itself. Steps are resolved to a user and an application
 * when read, but to a process only when their effect runs.
 */
#include "host/applications/process_events.h"

#include "host/scenario/field.h"

namespace host {

using namespace app_ctrl;

ProcessEvents::ProcessEvents(Host& host) : host_(host), processes_(host.Get<Processes>()) {
    constexpr std::pair<const char*, uint32_t> BuiltInCategories[] = {
        {"browsers", 0x16}, {"downloaders", 0x19}, {"games", 0x42}, {"messengers", 0x4b},
        {"media", 0x4f},    {"tools", 0x59},       {"mail", 0x63}};
    // Gives the categories of these names the ids made from the built-in numbers, in place of
    // those they had.
    for (const auto& [name, number] : BuiltInCategories) {
        host.Get<Catalogue>().GetCategory(name).id = BuiltInCategoryId(number);
    }

    processes_.onStarted = [this](Process& process) {
        lifetime.Notify(&IProcessMonitorEvents::OnProcessStarted, &process);
    };
    processes_.onEnded = [this](Process& process) {
        lifetime.Notify(&IProcessMonitorEvents::OnProcessStopped, &process);
    };
    host.locator.Provide<IProcessMonitorEventsSource>(lifetime);
    host.locator.Provide<IProcessUsageMonitor>(usage);
    host.locator.Provide<IActivationProcessSource>(*this);
}

void ProcessEvents::Focus(Process& process) {
    std::unique_lock guard(lock_);
    // The exchange leaves a counted pointer in `previous`, which keeps that process alive until
    // its subscribers have been told.
    const auto previous = std::exchange(inFront_, &process);
    // Subscribers are called without the lock: one that asks for the process in front comes back
    // through CreateEnumerator, which takes the same mutex.
    guard.unlock();
    // Turning to the process already in front tells nobody anything. On the first focus there is
    // no previous process, so only the activation is sent.
    if (previous == &process) return;
    if (previous) usage.Notify(&IProcessUsageMonitorEvents::OnProcessDeactivated, previous.get());
    usage.Notify(&IProcessUsageMonitorEvents::OnProcessActivated, &process);
}

qor::ResultCode ProcessEvents::CreateEnumerator(IEnumProcesses** out) {
    return Serve([&] {
        const std::lock_guard guard(lock_);
        std::vector<qor::objptr_t<Process>> active;
        // With nothing in front the enumerator is empty, which is not a failure.
        if (inFront_) active.push_back(inFront_);
        *out = Processes::Enumerate(std::move(active)).detach();
    });
}

Effect ProcessEvents::Read(const Field& step) {
    const Field launch = step["launch"], focus = step["focus"], quit = step["quit"];
    const Field& named = launch ? launch : focus ? focus : quit;
    if (!named) return {};
    const User& user = host_.Get<Users>().Named(step["user"]);
    Application& application = host_.Get<Catalogue>().GetApplication(named.Text());
    if (launch) {
        return [this, &user, &application] {
            // Written before the launch, so that lines caused by the start come after it.
            host_.transcript.Add(user.name, "launches " + application.name);
            processes_.Launch(user, application);
        };
    }
    // The process is looked for when the effect runs, since an earlier step may be the one that
    // launches it. `named` is copied along for the complaint.
    if (focus)
        return [this, &user, &application, named] { Focus(*FindProcess(user, application, named, "turns to ")); };
    return [this, &user, &application, named] { processes_.Quit(*FindProcess(user, application, named, "quits ")); };
}

/// Also writes the step's line.
qor::objptr_t<Process> ProcessEvents::FindProcess(const User& user, Application& application, const Field& named,
                                                  std::string_view verb) {
    auto process = processes_.Find(user, application);
    // Fail must not return, as the process is used right after.
    if (!process) named.Fail("that application is not running");
    host_.transcript.Add(user.name, std::string(verb) + process->application.name);
    return process;
}

void ProcessEvents::ReleaseModuleObjects() {
    lifetime.Clear();
    usage.Clear();
}

}  // namespace host
