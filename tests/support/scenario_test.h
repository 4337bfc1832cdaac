#pragma once

#include "host/desktop/sessions.h"
#include "host/http/pipeline.h"
#include "host/scenario/player.h"
#include "host/task/product.h"
#include "tests/support/host_test.h"

namespace tests {

using Lines = std::vector<std::string>;

/// The whole product, steered in the words of a scenario. Its paths begin in examples/.
class ScenarioTest : public HostTest {
protected:
    using HostTest::HostTest;

    /// Takes a scenario without steps; "start" gives the time.
    void Configure(std::string_view scenario) {
        const host::Field root = Parse(scenario);
        player.Configure(root);
        root.CheckAllRead();
    }

    void Start(std::string_view scenario) {
        Configure(scenario);
        EXPECT_EQ(product.Start(), qor::result::Ok) << testing::PrintToString(Errors());
    }

    /// Plays a step or a list of steps, and returns the transcript since the last call: "15:00:00 mia logs on".
    Lines Play(std::string_view steps) {
        for (const host::Field& step : Parse(steps).Items()) player.Play(step);
        return host.transcript.TakeTexts();
    }

    const host::User& User(std::string_view name) { return host.Get<host::Users>().Named(name); }

    static host::Field Parse(std::string_view json) { return host::Field::Parse(json, "examples"); }

    host::Player player{host};
    host::Product& product = host.Get<host::Product>();
    host::Sessions& sessions = host.Get<host::Sessions>();
    host::Pipeline& pipeline = host.Get<host::Pipeline>();
};

}  // namespace tests
