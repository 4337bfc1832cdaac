#pragma once

#include <optional>

#include "host/core/host.h"
#include "host/scenario/field.h"

namespace host {

/// Takes the whole product through a scenario (docs/scenarios.md). Raises `ScenarioError` for a bad one: `PlayAll`
/// reads and checks all of it before the product starts, so that a mistake plays nothing.
class Player {
public:
    /// A step as it was read: when it comes, and what it does then.
    struct Step {
        Field at;
        std::optional<LocalTime> time;  ///< Nothing for a step that follows at once.
        Effect effect;                  ///< Nothing for a step that only waits.
    };

    explicit Player(Host& host);

    /// Reads everything but the steps, and sets the clock to "start", or else to the time of the first step.
    void Configure(const Field& scenario);

    /// Reads a step whole, as the scenario stands once the steps read before it have played.
    Step Read(const Field& step);

    /// Lets the time pass until the step's "at", and plays it.
    void Play(const Step& step);
    void Play(const Field& step) { Play(Read(step)); }

    /// Configures, reads every step, starts the product, plays the steps and stops. `afterEach` is called as that goes
    /// on. False when the product failed to start or to stop.
    bool PlayAll(const Field& scenario, const std::function<void()>& afterEach);

private:
    /// The feature whose kind the step is, or null for a step of the machine's own; nothing for a step that only
    /// waits. A step of two kinds is refused whole, before either is read.
    std::optional<Feature*> ReaderOf(const Field& step) const;

    /// The steps that change the machine itself rather than what runs on it.
    Effect ReadMachineStep(const Field& step);
    bool Report(const char* operation, qor::ResultCode answer);
    void MoveZone(const Field& zone, const std::string& name);

    Host& host_;
};

}  // namespace host
