/*
 * Drives one task object and the host's features through start, settings and stop. Start, Stop and
 * SetSettings go through Broadcast, which calls the task first and then the features, whatever
 * fails on the way. state_ decides whether the features hear of a stop or of new settings, while
 * isTaskStarted_ tracks the task alone. Scenario steps are read in advance into effects, which
 * call the same operations when they play.
 */
#include "host/task/product.h"

#include "api/http/ssl.h"
#include "host/computer/computer_time.h"
#include "host/desktop/sessions.h"
#include "host/task/records.h"
#include "host/task/search_monitor.h"
#include "host/varnel/settings.h"
#include "host/web_sites/browser_tabs.h"
#include "host/web_sites/filters.h"

namespace host {

using namespace wd::parental_control;

Product::Product(Host& host) : host_(host) {
    host.Get<Sessions>();
    host.Get<ComputerTime>();
    host.Get<Records>();
    host.Get<SearchMonitor>();
    host.Get<WebSiteFilters>();
    host.Get<BrowserTabs>();
    host.locator.Provide<IHostOption>(options);
    host.locator.ProvideModuleClass<ISslFilterFactory>(wd::class_id::SslFilterFactory);
}

template <class ForTask, class ForFeature>
qor::ResultCode Product::Broadcast(ForTask forTask, ForFeature forFeature) {
    qor::ResultCode firstFailure = qor::Boundary(&host_.tracer, forTask);
    for (size_t i = 0; i < host_.Features().size(); ++i) {
        const qor::ResultCode answer = qor::Boundary(&host_.tracer, [&] { forFeature(*host_.Features()[i]); });
        // Later failures are dropped: if the task answers Ok and the second and third features
        // fail, the second's result is returned.
        if (qor::Succeeded(firstFailure)) firstFailure = answer;
    }
    host_.clock.RunPosted();
    return firstFailure;
}

void Product::CreateTask() {
    const auto task = host_.locator.Create<app_core::task_manager::task::ITask>(wd::class_id::BrenmarTask);
    qor::CheckResult(qor::query_interface_cast<ITaskConstruct>(task)->Construct(settings_));
    // Set last, so that a construction that raises leaves no half-made task and the next start
    // makes a new one.
    task_ = task;
}

qor::ResultCode Product::Start() {
    if (state_ == State::Started) return qor::result::AlreadyDone;
    state_ = State::StartFailed;  // until every part has answered
    const qor::ResultCode answer = Broadcast(
        [&] {
            // After a start in which the task answered Ok but a feature failed, the next one skips
            // the task and calls OnStart on the features again.
            if (isTaskStarted_) return qor::result::Ok;
            if (!task_) CreateTask();
            const qor::ResultCode started = task_->Start();
            isTaskStarted_ = qor::Succeeded(started);
            return started;
        },
        [&](Feature& feature) { feature.OnStart(settings_); });
    if (qor::Succeeded(answer)) state_ = State::Started;
    return answer;
}

qor::ResultCode Product::Stop() {
    // A failed start counts as running, since some features may have started. A second stop
    // reaches the task again but not the features.
    const bool wasRunning = std::exchange(state_, State::Stopped) != State::Stopped;
    isTaskStarted_ = false;
    return Broadcast([&] { return task_ ? task_->Stop() : qor::result::Ok; },
                     [&](Feature& feature) {
                         if (wasRunning) feature.OnStop();
                     });
}

qor::ResultCode Product::SetSettings(TaskSettings settings) {
    settings_ = std::move(settings);
    return Broadcast(
        [&] {
            return task_ ? qor::query_interface_cast<ITaskSettings>(task_)->SetSettings(settings_) : qor::result::Ok;
        },
        [&](Feature& feature) {
            if (state_ != State::Stopped) feature.OnSettings(settings_);
        });
}

TaskSettings Product::ReadChange(const Field& patch) {
    const Field changed = scenario_.value().Patched({"settings", "users"}, patch);
    host_.Get<Users>().Configure(changed);
    TaskSettings settings = ConvertSettings(host_, changed);
    changed.CheckAllRead();
    // Moves on only after the conversion and the check, so a patch that raises isn't the base of
    // the next.
    scenario_ = changed;
    return settings;
}

void Product::Configure(const Field& scenario) {
    options.personalInfoInTraces = scenario["personalInfoInTraces"].Flag(false);
    settings_ = ConvertSettings(host_, scenario);
    scenario_ = scenario;
}

Effect Product::Read(const Field& step) {
    if (const Field patch = step["change"]) {
        // The change is read now and not on playing, so a second change step builds on the first
        // before either has played.
        return [this, settings = ReadChange(patch)] {
            const size_t line = host_.transcript.Add("", "settings change");
            const qor::ResultCode answer = SetSettings(settings);
            if (qor::Failed(answer)) host_.transcript.Append(line, "  ->  " + DescribeResult(answer));
        };
    }
    if (const Field command = step["product"]) {
        return [this, chosen = command.Choice({"start", "stop", "restart", "crash"})] {
            // The index of the choice is the command, so the list, the enum and Events must keep
            // one order: "restart" is 2, Restarts.
            Play(static_cast<Command>(chosen));
        };
    }
    return {};
}

void Product::Play(Command command) {
    constexpr const char* Events[] = {"product starts", "product stops", "product restarts",
                                      "product crashes and starts again"};
    const size_t line = host_.transcript.Add("", Events[command]);
    const auto report = [&](qor::ResultCode answer) {
        if (qor::Failed(answer)) host_.transcript.Append(line, "  ->  " + DescribeResult(answer));
    };

    if (command == Stops || command == Restarts) report(Stop());
    // Releasing clears task_ and state_, so the start below makes a new task and isn't refused. A
    // crash gets here without a stop.
    if (command == Restarts || command == Crashes) host_.ReleaseModuleObjects();
    if (command != Stops) report(Start());
}

void Product::ReleaseModuleObjects() {
    task_.reset();
    state_ = State::Stopped;
    isTaskStarted_ = false;
}

}  // namespace host
