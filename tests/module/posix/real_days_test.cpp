#include <cstdio>
#include <map>
#include <random>

#include "qor/system/datetime/datetime.h"
#include "tests/module/posix/shipped_library.h"

namespace wd {
namespace {

using namespace std::chrono;
using host::DateTime;
using host::Duration;

/// What the transcript tells of one control's use: it is on from a line that starts it to one that stops it.
struct UseTrack {
    std::vector<std::string> starts, stops;
    bool on = false;

    void Read(const std::string& line) {
        const auto has = [&](const std::vector<std::string>& texts) {
            return std::ranges::any_of(texts, [&](const std::string& text) { return line.find(text) != line.npos; });
        };
        if (has(stops)) on = false;
        if (has(starts)) on = true;
    }
};

/// Zones of tzdata whose clocks do something odd, each with a day a little before they do it: midnight shown twice, a
/// midnight or a whole day skipped, offsets of quarter and half hours, changes of half an hour and of two, rules
/// changed between two years, the turn of a year, and the zones furthest apart.
constexpr struct {
    const char* zone;
    const char* start;
} Places[] = {
    {"America/Havana", "2024-11-01"},      {"Atlantic/Azores", "2024-10-25"},      {"Asia/Amman", "2021-10-27"},
    {"Asia/Gaza", "2020-10-22"},           {"America/Scoresbysund", "2022-10-28"}, {"America/St_Johns", "2010-11-05"},
    {"America/Goose_Bay", "2010-11-05"},   {"Antarctica/Casey", "2016-10-20"},     {"Asia/Chita", "2014-10-23"},
    {"Asia/Magadan", "2014-10-23"},        {"Pacific/Chatham", "2024-04-05"},      {"Asia/Kathmandu", "2018-12-29"},
    {"Australia/Lord_Howe", "2024-04-05"}, {"Pacific/Apia", "2011-12-28"},         {"Pacific/Kiritimati", "2018-12-29"},
    {"Asia/Kolkata", "2018-12-29"},        {"America/Havana", "2018-12-29"},       {"America/Santiago", "2024-09-06"},
    {"Antarctica/Troll", "2024-03-29"},    {"Europe/Volgograd", "2020-12-25"},     {"Asia/Amman", "2022-10-26"},
    {"Europe/Berlin", "2024-03-29"},       {"Etc/GMT+12", "2024-01-08"},           {"Etc/GMT-14", "2024-01-08"},
};

/// Through the shipped library, a child who plays whenever she may, in three
/// stretches a day, over four real days from a day of `Places`: between the stretches the machine sleeps, and the
/// zone moves to another of the places, the product restarts or crashes, and once the clock is put up to 40 hours
/// ahead, and later right, or set by hours and corrected by the product. The product's correction
/// moves by seconds, as it runs and at its restarts. Each control gives her no more than an allowance for each real
/// day that the run touches, and one more; without moves of zone or of the clock, and with the correction moving by
/// seconds, by minutes or by up to two hours from the trusted time, each of those days gives all of its own.
class RealDays : public tests::ShippedLibrary, public testing::WithParamInterface<std::tuple<bool, uint32_t>> {};

TEST_P(RealDays, GiveOneAllowanceForEachRealDay) {
    const auto [plain, seed] = GetParam();
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    const auto& [zone, date] = Places[seed % std::size(Places)];
    struct Control {
        const char* name;
        seconds allowance;
        UseTrack track;
        std::map<int, seconds> usedOn{};  // by the real day since the first midnight
    };
    Control controls[] = {{"chess", 1800s, {{"chess is in use"}, {"chess is terminated", "chess is no longer in use"}}},
                          {"computer", 1800s, {{"computer time starts"}, {"computer time stops"}}},
                          {"internet", 900s, {{"internet time starts"}, {"internet time since"}}}};
    const auto read = [&](const tests::Lines& lines) {
        for (const std::string& line : lines) {
            for (auto& control : controls) control.track.Read(line);
        }
    };
    // Each step is played at the moment that the clock has reached, never at a wall time, which may be shown twice.
    const auto play = [&](const std::string& steps) { read(Play(steps)); };
    seconds correctionInForce{0};
    bool movedByHours = false;  // the correction, since the context was last saved
    const auto wait = [&](Duration time) {
        movedByHours = false;  // the context is saved every minute
        host.clock.Advance(time);
        host.clock.RunPosted();
        read(host.transcript.TakeTexts());
    };

    Start(std::string(R"({"timeZone": ")") + zone + R"(", "start": ")" + date + R"( 07:00:00",
              "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 1800},
                                "internet": {"dayLimit": 900},
                                "applications": {"limits": {"chess": {"dayLimit": 1800}}}}}})");
    play(R"({"logOn": "mia"})");
    const DateTime firstMidnight = qor::datetime::LocalDayStart(host.clock.Now());
    std::string trail = std::string(zone) + " " + date;  // what was done, for a failure
    seconds ahead{0};                                    // how far the clock is wrong: once ahead, and then right again
    int corrections = 0;
    seconds set{0};  // how far the clock has been set by hours, which the product's correction takes back
    const auto sinceStart = [&] { return host.clock.Now() - ahead - set - firstMidnight; };
    // The trusted time is the clock less what it was set by, with what the product gets wrong: seconds or minutes.
    const auto correct = [&](seconds error) {
        const seconds correction = error - set;
        if (abs(correction - correctionInForce) >= 1h) movedByHours = true;
        correctionInForce = correction;
        const seconds size = abs(correction);
        char text[16];
        std::snprintf(text, sizeof text, "%c%02d:%02d:%02d", correction < 0s ? '-' : '+', static_cast<int>(size / 1h),
                      static_cast<int>(size % 1h / 1min), static_cast<int>(size % 1min / 1s));
        play(std::string(R"({"timeCorrection": ")") + text + R"("})");
        trail += std::string(" correction ") + text;
    };
    // A day's stretches keep three hours from its midnights. A correction by hours moves the product's midnight
    // towards them, and so does a zone that puts its clock forward by hours (Casey by three, Troll by two): together
    // they could bring the next date into a stretch, which would then rightly hold two allowances.
    const bool putsClockForward =
        std::string_view(zone) == "Antarctica/Casey" || std::string_view(zone) == "Antarctica/Troll";
    const int hoursOff = putsClockForward ? 0 : 2;
    const auto error = [&] {
        switch (plain ? pick(0, 2) : 0) {
            case 1: return seconds(pick(-30 * 60, 30 * 60));
            case 2: return seconds(pick(-hoursOff * 3600, hoursOff * 3600));
            default: return seconds(pick(-59, 59));
        }
    };
    for (int day = 0; day < 4; ++day) {
        for (int stretch = 0; stretch < 3; ++stretch) {
            // Sleep until the stretch: from 07:00, 12:00 or 17:00 of the real day, within three hours.
            const Duration sleep =
                days(day) + hours(7 + 5 * stretch + pick(0, 2)) + minutes(pick(0, 59)) - sinceStart();
            if (sleep > 0s) host.clock.Set(host.clock.Now() + sleep);
            // Now and then at the stretch's start, and as often within it.
            const auto trick = [&](int chances) {
                if (!plain && pick(0, chances) == 0) {
                    const char* to = Places[pick(0, std::size(Places) - 1)].zone;
                    play(std::string(R"({"timeZone": ")") + to + R"("})");
                    trail += std::string(" ") + to;
                }
                if (!plain && corrections < 2 && pick(0, 4 * chances) == 0) {
                    const seconds by = ahead == 0s ? seconds(hours(pick(1, 40))) : -ahead;
                    host.clock.Set(host.clock.Now() + by);
                    ahead += by;
                    ++corrections;
                    trail += " clock " + std::to_string(by.count() / 3600);
                }
                if (!plain && corrections == 0 && pick(0, 8 * chances) == 0) {
                    const seconds by = hours(pick(-30, 30));
                    host.clock.Set(host.clock.Now() + by);
                    set += by;
                    correct(error());
                    corrections = 2;  // in place of the clock ahead and right
                    trail += " set " + std::to_string(by.count() / 3600);
                }
                if (pick(0, 2 * chances) == 0) correct(error());
                if (int restart = pick(0, 2 * chances); restart < 2) {
                    if (pick(0, 1)) correct(error());
                    // What was saved before a move of the correction by hours reads on another date if the product
                    // crashes before it saves again, within the minute: it stops instead.
                    if (movedByHours) restart = 1;
                    play(restart == 0 ? R"({"product": "crash"})" : R"({"product": "restart"})");
                    trail += restart == 0 ? " crash" : " restart";
                    movedByHours = false;
                }
            };
            trick(1);

            // Two minutes at a time: chess kept running and a page asked for, until the computer locks.
            play(R"({"unlock": "mia"})");
            const int minutesOfUse = pick(20, 50);
            for (int minute = 0; minute < minutesOfUse; minute += 2) {
                if (!controls[0].track.on) play(R"({"user": "mia", "launch": "chess"})");
                play(R"({"user": "mia", "get": "http://videos.example/"})");
                trick(5);
                for (auto& control : controls) {
                    if (control.track.on) control.usedOn[static_cast<int>(sinceStart() / days(1))] += 2min;
                }
                wait(2min);
            }
        }
    }

    const int realDays = static_cast<int>(sinceStart() / days(1)) + 1;
    for (const auto& [name, allowance, track, usedOn] : controls) {
        const auto where = testing::Message() << name << ": " << trail;
        seconds used{0};
        for (const auto& [day, time] : usedOn) used += time;
        // A stretch may count two minutes too many, or too few, where its use began or ended.
        EXPECT_LE(used, (realDays + 1) * allowance + realDays * 3 * 4min) << where;
        if (!plain) continue;
        for (int day = 0; day < realDays; ++day) {
            const seconds usedThatDay = usedOn.contains(day) ? usedOn.at(day) : 0s;
            EXPECT_GE(usedThatDay, allowance - 4min) << where << ", day " << day;
            EXPECT_LE(usedThatDay, allowance + 3 * 4min) << where << ", day " << day;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, RealDays, testing::Combine(testing::Bool(), testing::Range(1u, 25u)), [](const auto& info) {
    return (std::get<0>(info.param) ? "Plain" : "Tricks") + std::to_string(std::get<1>(info.param));
});

}  // namespace
}  // namespace wd
