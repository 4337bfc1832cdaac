#pragma once

#include <optional>

#include "api/task/task.h"
#include "host/core/host.h"
#include "host/scenario/field.h"

namespace host {

/// The task manager: it gives the task the scenario's settings, and starts and stops it together with the controls
/// that the host drives itself. Each operation does all it can, and returns the first failure.
/// Steps: "change" and "product".
///
/// A start that fails leaves started what it started, and the next start starts again what failed: the task, whose
/// start after a failed one is whole, unless its own start answered `Ok`, and the host's controls, whose start only
/// applies the settings. A start of a product whose start was whole is refused with `AlreadyDone`.
class Product : public Feature {
public:
    explicit Product(Host& host);

    /// Makes and constructs the task if there is none.
    qor::ResultCode Start();
    /// Stops what runs, also after a failed start.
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

    /// Whether the task's own start answered `Ok`, and it has not been stopped since.
    bool IsTaskStarted() const { return isTaskStarted_; }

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

    enum class State {
        Stopped,
        StartFailed,  ///< Something of it runs: the host's controls have been started, and the task may have been.
        Started,
    };

    Host& host_;
    std::optional<Field> scenario_;  ///< As it stands once every change read so far has played.
    wd::parental_control::TaskSettings settings_;
    qor::objptr_t<app_core::task_manager::task::ITask> task_;
    State state_ = State::Stopped;
    bool isTaskStarted_ = false;  ///< Its start answered `Ok`, and it has not been stopped since.
};

}  // namespace host
