#include "host/desktop/processes.h"

namespace host {
namespace {

using namespace app_ctrl;

class ProcessEnumerator : public qor::SimpleObjectBase<IEnumProcesses> {
public:
    explicit ProcessEnumerator(std::vector<qor::objptr_t<Process>> processes) : processes_(std::move(processes)) {}

    qor::ResultCode Reset() override {
        next_ = 0;
        return qor::result::Ok;
    }

    qor::ResultCode Next(IProcess** process) override {
        if (next_ == processes_.size()) return qor::result::False;
        HandOut(*processes_[next_++], process);
        return qor::result::Ok;
    }

private:
    const std::vector<qor::objptr_t<Process>> processes_;
    size_t next_ = 0;
};

}  // namespace

qor::ResultCode Process::GetId(uint32_t* out) {
    return list_.Serve([&] { *out = id; });
}

qor::ResultCode Process::GetApplication(IApplication** out) {
    return list_.Serve([&] { HandOut(application, out); });
}

qor::ResultCode Process::GetExitState(uint32_t* exitCode) {
    *exitCode = exitCode_;
    return ended_ ? qor::result::Ok : qor::result::False;
}

qor::ResultCode Process::GetUser(wd::PrincipalId* out) {
    return list_.Serve([&] { *out = user.principalId; });
}

qor::ResultCode Process::Terminate(uint32_t exitCode) {
    return list_.Serve([&] {
        const qor::objptr_t<Process> self = this;
        if (!list_.End(*this, exitCode)) return;
        list_.host_.transcript.Add(user.name, application.name + " is terminated");
        list_.host_.clock.Post([self] { self->list_.onEnded(*self); });
    });
}

Processes::Processes(Host& host) : host_(host) {
    host.Get<Users>();
    host.Get<Catalogue>();
    host.locator.Provide<IProcessMonitor>(*this);
    host.locator.Provide<IBrowserDetector>(browserDetector_);
    host.locator.Provide<IProcessCategorizer>(categorizer_, IProcessCategorizer::instance);
    host.locator.Provide<IReservedComponent>(reserved_);
    host.locator.Provide<IProcessCultureNameProvider>(cultures_);
    host.locator.Provide<ICultureProvider>(cultures_);
}

qor::objptr_t<Process> Processes::Launch(const User& user, Application& application) {
    std::unique_lock guard(lock_);
    const auto process = Make<Process>(*this, ++lastId_, user, application);
    running_[process->id] = process;
    guard.unlock();
    onStarted(*process);
    return process;
}

void Processes::Quit(Process& process) {
    const qor::objptr_t<Process> kept = &process;
    if (End(process, 0)) onEnded(process);
}

void Processes::QuitAll(const User& user) {
    for (const auto& process : Running()) {
        if (&process->user == &user) Quit(*process);
    }
}

bool Processes::End(Process& process, uint32_t exitCode) {
    const std::lock_guard guard(lock_);
    if (process.ended_) return false;
    process.exitCode_ = exitCode;
    process.ended_ = true;
    running_.erase(process.id);
    return true;
}

std::vector<qor::objptr_t<Process>> Processes::Running() const {
    const std::shared_lock guard(lock_);
    std::vector<qor::objptr_t<Process>> all;
    for (const auto& [id, process] : running_) all.push_back(process);
    return all;
}

qor::objptr_t<Process> Processes::Find(const User& user, const Application& application) const {
    const std::shared_lock guard(lock_);
    for (const auto& [id, process] : running_) {
        if (&process->user == &user && &process->application == &application) return process;
    }
    return nullptr;
}

qor::objptr_t<IEnumProcesses> Processes::Enumerate(std::vector<qor::objptr_t<Process>> processes) {
    return Make<ProcessEnumerator>(std::move(processes));
}

qor::ResultCode Processes::EnumerateProcesses(IEnumProcesses** out) {
    return Serve([&] { *out = Enumerate(Running()).detach(); });
}

qor::ResultCode Processes::GetProcessByPID(uint32_t processId, IProcess** out) {
    return Serve([&] {
        const std::shared_lock guard(lock_);
        const auto found = running_.find(processId);
        if (found == running_.end()) return qor::result::NotFound;
        HandOut(*found->second, out);
        return qor::result::Ok;
    });
}

qor::ResultCode Processes::BrowserDetector::DetectBrowser(IProcess* process, uint8_t*) {
    return Serve([&] {
        return static_cast<Process*>(process)->application.isBrowser ? qor::result::Ok : qor::result::NotFound;
    });
}

qor::ResultCode Processes::Categorizer::Categorize(IProcess* process, ICategory** category) {
    return Serve([&] {
        Category* const known = static_cast<Process*>(process)->application.category;
        if (known) HandOut(*known, category);
        return known ? qor::result::Ok : qor::result::False;
    });
}

qor::ResultCode Processes::Cultures::GetCultureName(IProcess*, qor::WString* name) {
    return Serve([&] { *name = u"en-US"; });
}

qor::ResultCode Processes::Cultures::GetCulture(const qor::String& name, wd::helpers::ProcessCulture* culture) {
    return Serve([&] { culture->firstName = name; });
}

}  // namespace host
