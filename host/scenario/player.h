#pragma once

#include "host/core/host.h"
#include "host/scenario/field.h"

namespace host {

/// Takes the whole product through a scenario (docs/scenarios.md). Raises `ScenarioError` for a bad one.
class Player {
public:
    explicit Player(Host& host);

    /// Reads everything but the steps, and sets the clock to "start", or else to the time of the first step.
    void Configure(const Field& scenario);

    /// Lets the time pass until the step's "at", and plays it.
    void Play(const Field& step);

    /// Configures, starts the product, plays the steps and stops. `afterEach` is called as that goes on.
    /// False when the product failed to start or to stop.
    bool PlayAll(const Field& scenario, const std::function<void()>& afterEach);

private:
    bool Report(const char* operation, qor::ResultCode answer);
    void MoveZone(const Field& zone);

    Host& host_;
};

}  // namespace host
