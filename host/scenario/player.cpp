#include "host/scenario/player.h"

#include "host/scenario/features.h"
#include "host/task/product.h"
#include "platform/time_zone.h"

namespace host {

Player::Player(Host& host) : host_(host) {
    AddAllFeatures(host);
}

void Player::Configure(const Field& scenario) {
    // Where a process cannot have a zone of its own, the scenario's times are those of the machine's zone.
    const Field zone = scenario["timeZone"];
    const platform::Error error = platform::SelectTimeZone(zone.Text("UTC"));
    if (error && error != platform::error::NotSupported) zone.Fail("no such time zone");

    const std::vector<Field> steps = scenario["steps"].Items();
    const Field start = scenario["start"] || steps.empty() ? scenario["start"] : steps.front()["at"];
    if (start) host_.clock.Set(start.Time(host_.clock.Now()));

    for (size_t i = 0; i < host_.Features().size(); ++i) host_.Features()[i]->Configure(scenario);
}

void Player::Play(const Field& step) {
    Clock& clock = host_.clock;
    if (const Field at = step["at"]) {
        const DateTime time = at.Time(clock.Now());
        if (time < clock.Now()) at.Fail("lies before the step above it");
        clock.AdvanceTo(time);
    }

    if (const Field time = step["setClock"]) {
        const DateTime now = time.Time(clock.Now());
        host_.transcript.Add("", "clock is set to " + FormatDate(now) + " " + FormatTime(now));
        clock.Set(now);
    } else if (const Field zone = step["timeZone"]) {
        MoveZone(zone);
    } else {
        for (size_t i = 0; i < host_.Features().size() && !host_.Features()[i]->Play(step);) ++i;
    }
    clock.RunPosted();
    step.CheckAllRead();
}

/// As a user may from the control panel. The product is not told: it reads the clock as it goes.
void Player::MoveZone(const Field& zone) {
    const std::string name = zone.Text();
    const platform::Error error = platform::SelectTimeZone(name);
    if (error == platform::error::NotSupported)
        zone.Fail("cannot be moved here: a Windows process has the machine's zone");
    if (error) zone.Fail("no such time zone");
    host_.transcript.Add("", "time zone is set to " + name);
}

bool Player::PlayAll(const Field& scenario, const std::function<void()>& afterEach) {
    Configure(scenario);
    Product& product = host_.Get<Product>();
    bool succeeded = Report("start", product.Start());
    afterEach();
    for (const Field& step : scenario["steps"].Items()) {
        Play(step);
        afterEach();
    }
    scenario.CheckAllRead();
    succeeded &= Report("stop", product.Stop());
    afterEach();
    return succeeded;
}

bool Player::Report(const char* operation, qor::ResultCode answer) {
    if (qor::Failed(answer)) {
        host_.transcript.Add("", std::string("product fails to ") + operation + ": " + DescribeResult(answer));
    }
    return qor::Succeeded(answer);
}

}  // namespace host
