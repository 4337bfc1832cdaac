#pragma once

#include <optional>

#include "api/task/task.h"
#include "host/core/host.h"
#include "host/scenario/field.h"

namespace host {

/// The task manager: it gives the task the scenario's settings, and starts and stops it together with the controls
/// that the host drives itself. Each operation does all it can, and returns the first failure.
/// Steps: "change" and "product".
class Product : public Feature {
public:
    explicit Product(Host& host);

    /// Makes and constructs the task if there is none.
    qor::ResultCode Start();
    qor::ResultCode Stop();

    /// The host's process ends without a word to the task.
    void Crash() { host_.ReleaseModuleObjects(); }

    qor::ResultCode SetSettings(wd::parental_control::TaskSettings settings);

    /// Reads the settings that result when `patch` changes the scenario's "settings" and "users" as they stand, which
    /// stand so from then on, and raises `ScenarioError` if they are not sound.
    wd::parental_control::TaskSettings ReadChange(const Field& patch);

    /// Reads a change, and sets the settings that result.
    qor::ResultCode Change(const Field& patch) { return SetSettings(ReadChange(patch)); }

    const wd::parental_control::TaskSettings& Settings() const { return settings_; }

    /// Null before the first start and after a crash.
    const qor::objptr_t<app_core::task_manager::task::ITask>& Task() const { return task_; }

    void Configure(const Field& scenario) override;
    std::vector<std::string_view> StepKinds() const override { return {"change", "product"}; }
    Effect Read(const Field& step) override;
    void ReleaseModuleObjects() override;

    /// The host option that lets personal data into traces; a new task reads it.
    struct Options : Service<wd::parental_control::IHostOption> {
        qor::ResultCode IsEnabled(Option, uint32_t) override {
            return Serve([&] { return personalInfoInTraces ? qor::result::Ok : qor::result::False; });
        }

        bool personalInfoInTraces = false;
    } options;

private:
    void CreateTask();
    enum Command { Starts, Stops, Restarts, Crashes };

    void Play(Command command);

    /// Calls the task, and then every feature.
    template <class ForTask, class ForFeature>
    qor::ResultCode Broadcast(ForTask forTask, ForFeature forFeature);

    Host& host_;
    std::optional<Field> scenario_;  ///< As it stands once every change read so far has played.
    wd::parental_control::TaskSettings settings_;
    qor::objptr_t<app_core::task_manager::task::ITask> task_;
    bool isRunning_ = false;
};

}  // namespace host
