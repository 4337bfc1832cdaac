/*
 * Plays a scenario in two phases. PlayAll first configures the features and reads the steps into
 * times and effects, so a mistake in the last step is found before the product starts. Then it
 * starts the product, plays the steps in order on the host's clock, stops the product, and calls
 * `afterEach` after each stage so that the caller can collect the transcript. A step belongs to
 * one feature, or to the machine itself for the clock, its correction and the zone.
 */
#include "host/scenario/player.h"

#include <algorithm>
#include <cctype>

#include "host/scenario/features.h"
#include "host/task/product.h"
#include "platform/time_zone.h"

namespace host {
namespace {

/// A signed duration such as "+00:00:01" or "-00:59:59": hours, minutes and seconds.
Duration Correction(const Field& field) {
    const std::string text = field.Text();
    const auto digits = [&](size_t at) {
        return std::isdigit(static_cast<unsigned char>(text[at])) &&
                       std::isdigit(static_cast<unsigned char>(text[at + 1]))
                   ? (text[at] - '0') * 10 + (text[at + 1] - '0')
                   : -1;
    };
    // The length is tested first, so the indexing here and in `digits` stays within the text.
    const bool isShaped = text.size() == 9 && (text[0] == '+' || text[0] == '-') && text[3] == ':' && text[6] == ':';
    const int hours = isShaped ? digits(1) : -1, minutes = isShaped ? digits(4) : -1,
              seconds = isShaped ? digits(7) : -1;
    // A pair that is not two digits came back as -1 and is caught here. Hours may go up to 99.
    if (hours < 0 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        field.Fail("is not a signed duration such as \"+00:00:01\"");
    const Duration magnitude =
        std::chrono::hours(hours) + std::chrono::minutes(minutes) + std::chrono::seconds(seconds);
    // "-00:59:59" gives minus 3599 seconds.
    return text[0] == '-' ? -magnitude : magnitude;
}

}  // namespace

Player::Player(Host& host) : host_(host) {
    AddAllFeatures(host);
}

void Player::Configure(const Field& scenario) {
    // Where a process cannot have a zone of its own, the scenario's times are those of the machine's zone.
    const Field zone = scenario["timeZone"];
    // The zone must be set before `start` is turned into a moment below, for that conversion uses
    // it.
    const platform::Error error = platform::SelectTimeZone(zone.Text("UTC"));
    if (error && error != platform::error::NotSupported) zone.Fail("no such time zone");

    const std::vector<Field> steps = scenario["steps"].Items();
    // Without a "start" the clock begins at the first step's time, and without that either it is
    // left as it is.
    const Field start = scenario["start"] || steps.empty() ? scenario["start"] : steps.front()["at"];
    if (start) host_.clock.Set(start.Time(host_.clock.Now()));

    // The size is asked for on each turn, so a feature that joins the list during the loop is
    // configured too.
    for (size_t i = 0; i < host_.Features().size(); ++i) host_.Features()[i]->Configure(scenario);
}

Player::Step Player::Read(const Field& step) {
    Step read{.at = step["at"]};
    if (read.at) read.time = read.at.Time();
    // Three answers: nothing when no name is a step kind, a null pointer for a step of the
    // machine, and otherwise the feature that reads it. The check below then reports names that no
    // reader asked for.
    if (const std::optional<Feature*> reader = ReaderOf(step))
        read.effect = *reader ? (*reader)->Read(step) : ReadMachineStep(step);
    step.CheckAllRead();
    return read;
}

std::optional<Feature*> Player::ReaderOf(const Field& step) const {
    constexpr std::string_view MachineKinds[] = {"setClock", "timeCorrection", "timeZone"};
    std::optional<Feature*> reader;
    std::string kinds;
    for (const std::string& name : step.Names()) {
        std::optional<Feature*> owner;
        const auto isOneOf = [&](const auto& names) { return std::ranges::find(names, name) != std::end(names); };
        if (isOneOf(MachineKinds)) owner = nullptr;
        for (const auto& feature : host_.Features()) {
            if (isOneOf(feature->StepKinds())) owner = feature.get();
        }
        if (!owner) continue;
        kinds.append(kinds.empty() ? "\"" : ", \"").append(name).append("\"");
        // Two kinds are refused even if one feature owns both, since a step has a single effect. A
        // step with "setClock" and "timeZone" is told both names.
        if (reader) step.Fail("is a step of more than one kind (" + kinds + "): give each a step of its own");
        reader = owner;
    }
    return reader;
}

Effect Player::ReadMachineStep(const Field& step) {
    if (const Field time = step["setClock"]) {
        // The value is checked now but becomes a moment only when the step is played, with the day
        // and zone then in force. The captures are copies, as the step's own fields are gone by
        // then.
        return [this, wallTime = time.Time()] {
            const DateTime now = wallTime.On(host_.clock.Now());
            host_.transcript.Add("", "clock is set to " + FormatDate(now) + " " + FormatTime(now));
            host_.clock.Set(now);
        };
    }
    if (const Field correction = step["timeCorrection"]) {
        return [this, offset = Correction(correction), text = correction.Text()] {
            host_.clock.corrector.offset = offset;
            host_.transcript.Add("", "time correction is set to " + text);
        };
    }
    if (const Field zone = step["timeZone"]) return [this, zone, name = zone.Text()] { MoveZone(zone, name); };
    return {};
}

void Player::Play(const Step& step) {
    Clock& clock = host_.clock;
    if (step.time) {
        const DateTime time = step.time->On(clock.Now());
        // A time without a date stays on the clock's current day: "09:00:00" after a step at
        // "23:00:00" is refused and does not roll over to the next morning. An equal time is
        // allowed, and a step without a time plays at once.
        if (time < clock.Now()) step.at.Fail("lies before the step above it");
        clock.AdvanceTo(time);
    }
    if (step.effect) step.effect();
    // Runs after the effect, so that work which the step posts is done before the next step.
    clock.RunPosted();
}

/// As a user may from the control panel. The product is not told: it reads the clock as it goes.
void Player::MoveZone(const Field& zone, const std::string& name) {
    const platform::Error error = platform::SelectTimeZone(name);
    if (error == platform::error::NotSupported)
        zone.Fail("cannot be moved here: a Windows process has the machine's zone");
    if (error) zone.Fail("no such time zone");
    host_.transcript.Add("", "time zone is set to " + name);
}

bool Player::PlayAll(const Field& scenario, const std::function<void()>& afterEach) {
    Configure(scenario);
    scenario.CheckAllRead({"steps"});  // before a change is read, which holds the settings too
    std::vector<Step> steps;
    for (const Field& step : scenario["steps"].Items()) steps.push_back(Read(step));
    scenario.CheckAllRead();

    Product& product = host_.Get<Product>();
    // A failed start is noted but does not end the play: the steps still run, and the result is
    // false at the end.
    bool succeeded = Report("start", product.Start());
    afterEach();
    for (const Step& step : steps) {
        Play(step);
        afterEach();
    }
    // The &= evaluates its right side in any case, so the product is stopped even when its start
    // failed.
    succeeded &= Report("stop", product.Stop());
    afterEach();
    return succeeded;
}

// Only a failure leaves a line in the transcript.
bool Player::Report(const char* operation, qor::ResultCode answer) {
    if (qor::Failed(answer)) {
        host_.transcript.Add("", std::string("product fails to ") + operation + ": " + DescribeResult(answer));
    }
    return qor::Succeeded(answer);
}

}  // namespace host
