#include <cstdio>
#include <functional>
#include <map>
#include <random>

#include "qor/system/datetime/datetime.h"
#include "tests/module/posix/shipped_library.h"

namespace wd {
namespace {

using namespace std::chrono;
using host::DateTime;
using host::Duration;

bool HasAny(std::string_view line, const std::vector<std::string>& texts) {
    return std::ranges::any_of(texts, [&](const std::string& text) { return line.find(text) != line.npos; });
}

/// What the transcript tells of one control's use: it is on from a line that starts it to one that stops it.
struct UseTrack {
    std::vector<std::string> starts, stops;
    bool on = false;

    void Read(const std::string& line) {
        if (HasAny(line, stops)) on = false;
        if (HasAny(line, starts)) on = true;
    }
};

/// Whether a line holds one of `texts`.
std::function<bool(std::string_view)> Telling(std::vector<std::string> texts) {
    return [texts = std::move(texts)](std::string_view line) { return HasAny(line, texts); };
}

/// What the product's wall clock showed as the run went, read after each step: the dates it reached, and the moves that
/// may make an allowance begin late (of the zone, or the zone's own change, of a clock put ahead or right, of the
/// correction by more than half a day, and what crashes moved the times read back by). Times are the product's, its
/// clock with its correction; observations are counted, since that clock may go back.
struct Timeline {
    struct Date {
        DateTime firstMet;
        int at;              // the observation that met it
        bool judged = true;  // not where a clock put right moved the usage to it
    };
    struct Move {
        DateTime when;
        Duration size;
    };

    int at = 0;
    DateTime now;
    std::vector<DateTime> times;         // by observation
    std::vector<DateTime> firstMoments;  // of the date shown, by observation
    int date = 0;                        // the days since 1601 that the wall clock shows
    std::map<int, Date> dates;
    std::vector<Move> moves;
    std::vector<int> zoneMoves;    // the observations that followed a move of the zone
    Duration offset{0};            // of the zone in force
    DateTime earliestFirstMoment;  // of the dates shown so far
    // What a crash moved the times that the product read back by: the correction's move since they were saved.
    std::vector<std::pair<int, Duration>> crashMoves;

    void Move(Duration size) { moves.push_back({now, size}); }

    void Observe(DateTime product) {
        const DateTime shown = qor::datetime::SystemTimeToFileTime(qor::datetime::ToLocalTime(product));
        if (at++ > 0 && shown - product != offset) Move(abs(shown - product - offset));
        offset = shown - product;
        now = product;
        times.push_back(product);
        date = static_cast<int>(shown.Ticks() / Duration(days(1)).count());
        dates.try_emplace(date, Date{product, at});
        const DateTime firstMoment = qor::datetime::LocalDayStart(product);
        firstMoments.push_back(firstMoment);
        earliestFirstMoment = at == 1 ? firstMoment : std::min(earliestFirstMoment, firstMoment);
    }

    /// How late an allowance may begin after the first moment of its date, by the moves made until now: by the hours
    /// of each, less an hour for each whole day between the move and that moment but the first.
    Duration Lateness(DateTime firstMet) const {
        Duration late{0};
        for (const auto& [when, size] : moves) {
            const int64_t daysBetween = firstMet > when ? (firstMet - when) / Duration(days(1)) : 0;
            late += std::max(Duration(0), size - Duration(hours(std::max<int64_t>(0, daysBetween - 1))));
        }
        return late;
    }

    /// The latest time that the product's clock showed from one observation to another, and the earliest first
    /// moment of a date that it showed.
    std::pair<DateTime, DateTime> Span(int from, int to) const {
        return {*std::min_element(firstMoments.begin() + from - 1, firstMoments.begin() + to),
                *std::max_element(times.begin() + from - 1, times.begin() + to)};
    }

    Duration CrashMovesAfter(int observation) const {
        Duration moved{0};
        for (const auto& [at, size] : crashMoves) moved += at > observation ? size : Duration(0);
        return moved;
    }

    bool ZoneMovedAfter(int observation) const {
        return std::ranges::any_of(zoneMoves, [&](int move) { return move > observation; });
    }

    /// A clock put right by more than a day: what was met before tells nothing, and the date it shows now is not
    /// judged.
    void PutRight(DateTime product) {
        dates.clear();
        moves.clear();
        Observe(product);
        moves.clear();
        dates.at(date).judged = false;
    }

    bool DateBeganWithin(int after, int by) const {
        return std::ranges::any_of(dates,
                                   [&](const auto& entry) { return entry.second.at > after && entry.second.at <= by; });
    }
};

/// When one control's allowances began, as far as a child who keeps asking for it can tell: each after the last refusal
/// before it, or after the first moment of the date shown then where the clock reached that date late, and by the
/// moment its use went beyond what the graces since can give (two minutes after each restart or unlock). No two may
/// begin less than 23 hours apart by the product's clock, or 21 where the one before began at a first moment and the
/// zone stayed, less what crashes since moved the start that the product read back; and a refusal on a date more than
/// the moves' hours after its first moment comes only once its whole allowance has been used since that moment.
class Allowances {
public:
    /// `lingers`: what use counts on for after the child stops, or the clock jumps while she uses it.
    Allowances(seconds allowance, seconds lingers, std::function<bool(std::string_view)> refuses,
               const Timeline& timeline, DateTime firstMidnight)
        : allowance_(allowance),
          lingers_(lingers),
          refuses_(std::move(refuses)),
          timeline_(timeline),
          lastRefusal_{1, firstMidnight} {}

    void Grace() { ++graces_; }

    /// The child stopped using it, or the clock jumped while she did.
    void Pause() {
        FirstLook();
        used_ += lingers_;
        usedBy_.emplace_back(timeline_.at, used_);
    }

    /// The control is in use for the two minutes from now.
    void Use() {
        FirstLook();
        used_ += 2min;
        usedBy_.emplace_back(timeline_.at, used_);
        turn_ += 2min;
        if (!begunAt_ && turn_ > 2min * (graces_ + 1) + 2min) begunAt_ = timeline_.at;
    }

    /// A line of the transcript, told at `when` or a little after, on the date `date` or a later one.
    void Read(const std::string& line, DateTime when, int date, const std::string& trail) {
        if (!refuses_(line)) return;
        if (begunAt_) {
            // An allowance begins as it is given, or as its date began where the clock reached it late; the clock
            // may have gone back meanwhile.
            const auto [earliest, latest] = timeline_.Span(lastRefusal_.at, *begunAt_);
            const Allowance current{{lastRefusal_.at, std::min(lastRefusal_.when, earliest)},
                                    {*begunAt_, latest + 2min}};
            if (putRight_) {
                putRight_ = false;  // the allowance in use then: the clock moved it to the date it showed
            } else {
                if (last_) {
                    const bool shortDay = !timeline_.ZoneMovedAfter(last_->after.at) &&
                                          timeline_.DateBeganWithin(last_->after.at, last_->by.at);
                    EXPECT_GE(current.by.when - last_->after.when,
                              Duration(shortDay ? 21h : 23h) - timeline_.CrashMovesAfter(last_->after.at))
                        << trail << ": an allowance had begun by " << Show(current.by.when) << ", the one before after "
                        << Show(last_->after.when);
                }
                last_ = current;
            }
            begunAt_.reset();
        }
        turn_ = 0s;
        graces_ = 0;
        lastRefusal_ = {timeline_.at, when};

        const auto found = timeline_.dates.find(date);
        if (found == timeline_.dates.end() || !found->second.judged) return;
        const Timeline::Date& met = found->second;
        if (when <= met.firstMet + timeline_.Lateness(met.firstMet) + Duration(10min)) return;
        const auto before = std::ranges::lower_bound(usedBy_, met.at, {}, &std::pair<int, seconds>::first);
        const seconds usedSince = used_ - (before == usedBy_.begin() ? 0s : std::prev(before)->second);
        EXPECT_GE(usedSince, allowance_ - 4min)
            << trail << ": refused at " << Show(when) << ", on a date first met at " << Show(met.firstMet);
    }

    /// A crash before anything was saved leaves the product to begin the first day again, at the first moment of the
    /// date shown then.
    void BeginAgain(DateTime firstMoment) {
        if (!last_ && !begunAt_) lastRefusal_.when = std::min(lastRefusal_.when, firstMoment);
    }

    /// A clock put right by more than a day moves the allowance in use to the date it shows, as begun at its first
    /// moment.
    void PutRight(DateTime firstMoment) {
        last_ = Allowance{{timeline_.at - 1, firstMoment}, {timeline_.at, firstMoment}};
        putRight_ = true;
    }

private:
    struct Moment {
        int at;  // the observation
        DateTime when;
    };
    struct Allowance {
        Moment after, by;
    };

    /// A control's first day begins at the first moment of the date shown when it first looks, in the zone then.
    void FirstLook() {
        if (usedBy_.empty() && !last_) lastRefusal_.when = std::min(lastRefusal_.when, timeline_.earliestFirstMoment);
    }

    static std::string Show(DateTime time) {
        const auto utc = qor::datetime::FileTimeToSystemTime(time);
        char text[48];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", utc.year, utc.month, utc.day, utc.hour,
                      utc.minute, utc.second);
        return text;
    }

    const seconds allowance_;
    const seconds lingers_;
    const std::function<bool(std::string_view)> refuses_;  // whether a line tells that it refuses
    const Timeline& timeline_;
    seconds used_{0};
    std::vector<std::pair<int, seconds>> usedBy_;  // the use until each observation
    seconds turn_{0};                              // since the last refusal
    int graces_ = 0;
    Moment lastRefusal_;
    std::optional<int> begunAt_;
    std::optional<Allowance> last_;
    bool putRight_ = false;  // and the allowance in use then not yet ended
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

/// Through the shipped library, a child who plays whenever she may, in three stretches a day, over four real days from
/// a day of `Places`: between the stretches the machine sleeps, and the product restarts or crashes, and its
/// correction moves by seconds, by minutes or by up to three hours from the trusted time; in the runs with tricks the
/// zone moves to another of the places, too, and once the clock is put up to 40 hours ahead, and later right, or set
/// by hours and corrected by the product. Each control gives her no more than an allowance for each real day that the
/// run touches, and one more, and a date that the clock reaches has its whole allowance from the moves' hours after
/// its first moment on, and no two allowances begin less than 23 hours apart (21 at first moments of one zone), across
/// restarts and crashes in the plain runs. In those each real day gives all of its own, and no more.
class RealDays : public tests::ShippedLibrary, public testing::WithParamInterface<std::tuple<bool, uint32_t>> {};

TEST_P(RealDays, GiveOneAllowanceForEachRealDay) {
    const auto [plain, seed] = GetParam();
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    const auto& [zone, date] = Places[seed % std::size(Places)];
    Start(std::string(R"({"timeZone": ")") + zone + R"(", "start": ")" + date + R"( 07:00:00",
              "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 1800},
                                "internet": {"dayLimit": 900},
                                "applications": {"limits": {"chess": {"dayLimit": 1800}}}}}})");
    const DateTime firstMidnight = qor::datetime::LocalDayStart(host.clock.Now());
    std::string trail = std::string(zone) + " " + date;  // what was done, for a failure
    seconds correctionInForce{0};
    seconds ahead{0};  // how far the clock is wrong: once ahead, and then right again
    seconds set{0};    // how far the clock has been set by hours, which the product's correction takes back
    const auto real = [&] { return host.clock.Now() - ahead - set; };
    const auto sinceStart = [&] { return real() - firstMidnight; };
    Timeline timeline;
    const auto observe = [&] { timeline.Observe(host.clock.Now() + correctionInForce); };
    observe();
    timeline.dates.begin()->second.firstMet = firstMidnight;

    struct Control {
        const char* name;
        seconds allowance;
        UseTrack track;
        Allowances allowances;
        std::map<int, seconds> usedOn{};  // by the real day since the first midnight
    };
    Control controls[] = {
        {"chess",
         1800s,
         {{"chess is in use"}, {"chess is terminated", "chess is no longer in use"}},
         {1800s, 0s, Telling({"chess is blocked", "chess is no longer in use (daily limit)"}), timeline,
          firstMidnight}},
        {"computer",
         1800s,
         {{"computer time starts"}, {"computer time stops"}},
         {1800s, 0s, Telling({" is locked out", "computer time stops (day limit)"}), timeline, firstMidnight}},
        {"internet",
         900s,
         {{"internet time starts"}, {"internet time since"}},
         {900s, 3min,
          [](std::string_view line) {
              return line.ends_with("the internet is refused (day limit)") ||
                     (line.find("internet time since") != line.npos && line.ends_with("stops (day limit)"));
          },
          timeline, firstMidnight}}};
    const auto read = [&](const tests::Lines& lines, DateTime when, int shownDate) {
        for (const std::string& line : lines) {
            for (auto& control : controls) {
                control.track.Read(line);
                control.allowances.Read(line, when, shownDate, control.name + (": " + trail));
            }
        }
    };
    // Each step is played at the moment that the clock has reached, never at a wall time, which may be shown twice.
    const auto play = [&](const std::string& steps) {
        const tests::Lines lines = Play(steps);
        observe();
        read(lines, timeline.now, timeline.date);
    };
    const auto grace = [&] {
        for (auto& control : controls) control.allowances.Grace();
    };
    // The internet counts a request on for five minutes: two a step, and three more where the clock jumps meanwhile.
    size_t movesSeen = 0;
    const auto pauseOnJumps = [&] {
        if (std::exchange(movesSeen, timeline.moves.size()) == timeline.moves.size()) return;
        for (auto& control : controls) {
            if (control.track.on) control.allowances.Pause();
        }
    };
    seconds savedUnder{0};  // the correction in force when the context was last saved
    seconds crashedBy{0};   // how far crashes have moved the day's start since it began: their moves add up
    bool saved = false;     // ever
    const auto wait = [&](Duration time) {
        saved = true;
        const DateTime when = timeline.now;
        const int shownDate = timeline.date;
        savedUnder = correctionInForce;  // the context is saved every minute
        host.clock.Advance(time);
        host.clock.RunPosted();
        read(host.transcript.TakeTexts(), when, shownDate);
        observe();
    };
    play(R"({"logOn": "mia"})");

    int corrections = 0;
    // The trusted time is the clock less what it was set by, with what the product gets wrong: seconds, minutes or
    // hours.
    const auto correct = [&](seconds error) {
        const seconds correction = error - set;
        // A restart may read the day's start on the other date after a move of the correction by more than 12 hours.
        if (abs(correction - correctionInForce) > 12h) timeline.Move(abs(correction - correctionInForce));
        correctionInForce = correction;
        const seconds size = abs(correction);
        char text[16];
        std::snprintf(text, sizeof text, "%c%02d:%02d:%02d", correction < 0s ? '-' : '+', static_cast<int>(size / 1h),
                      static_cast<int>(size % 1h / 1min), static_cast<int>(size % 1min / 1s));
        play(std::string(R"({"timeCorrection": ")") + text + R"("})");
        trail += std::string(" correction ") + text;
    };
    // A day's stretches keep four hours from its midnights. A correction by hours moves the product's midnight
    // towards them, and so does a zone that puts its clock forward (by an hour, and Troll by two, Casey by three):
    // together they could bring the next date into a stretch, which would then rightly hold two allowances.
    const std::string_view where = zone;
    const int hoursOff = where == "Antarctica/Casey" ? 1 : where == "Antarctica/Troll" ? 2 : 3;
    const auto error = [&] {
        switch (pick(0, 2)) {
            case 1: return seconds(pick(-30 * 60, 30 * 60));
            case 2: return seconds(pick(-hoursOff * 3600, hoursOff * 3600));
            default: return seconds(pick(-59, 59));
        }
    };
    for (int day = 0; day < 4; ++day) {
        for (int stretch = 0; stretch < 3; ++stretch) {
            // Sleep until the stretch: from 07:00, 12:00 or 16:00 of the real day, within three hours.
            constexpr int From[] = {7, 12, 16};
            const Duration sleep = days(day) + hours(From[stretch] + pick(0, 2)) + minutes(pick(0, 59)) - sinceStart();
            if (sleep > 0s) host.clock.Set(host.clock.Now() + sleep);
            // Now and then at the stretch's start, and as often within it.
            const auto trick = [&](int chances) {
                if (!plain && pick(0, chances) == 0) {
                    const char* to = Places[pick(0, std::size(Places) - 1)].zone;
                    play(std::string(R"({"timeZone": ")") + to + R"("})");
                    timeline.zoneMoves.push_back(timeline.at);
                    trail += std::string(" ") + to;
                }
                if (!plain && corrections < 2 && pick(0, 4 * chances) == 0) {
                    const seconds by = ahead == 0s ? seconds(hours(pick(1, 40))) : -ahead;
                    host.clock.Set(host.clock.Now() + by);
                    ahead += by;
                    timeline.Move(abs(by));
                    ++corrections;
                    trail += " clock " + std::to_string(by.count() / 3600);
                    // Put right by more than a day, the clock moves the usage to the date it shows.
                    if (by <= -25h) {
                        timeline.PutRight(host.clock.Now() + correctionInForce);
                        const DateTime firstMoment = qor::datetime::LocalDayStart(timeline.now);
                        for (auto& control : controls) control.allowances.PutRight(firstMoment);
                    }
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
                    // A crash before the product saves again, within the minute, reads what was saved before a move
                    // of the correction, as moved by it; such moves add up to an hour or more, and the start then
                    // reads on another date in the zones furthest west or east: it stops instead.
                    if (abs(crashedBy + correctionInForce - savedUnder) >= 1h) restart = 1;
                    pauseOnJumps();
                    play(restart == 0 ? R"({"product": "crash"})" : R"({"product": "restart"})");
                    if (restart == 0) {
                        crashedBy += correctionInForce - savedUnder;
                        timeline.crashMoves.emplace_back(timeline.at, abs(correctionInForce - savedUnder));
                        timeline.Move(abs(correctionInForce - savedUnder));
                    }
                    grace();
                    if (restart == 0 && !saved) {
                        const DateTime firstMoment = qor::datetime::LocalDayStart(timeline.now);
                        for (auto& control : controls) control.allowances.BeginAgain(firstMoment);
                        timeline.dates.at(timeline.date).firstMet =
                            std::min(timeline.dates.at(timeline.date).firstMet, firstMoment);
                    }
                    trail += restart == 0 ? " crash" : " restart";
                    if (restart == 1) savedUnder = correctionInForce;  // as the product stops
                }
            };
            trick(1);
            pauseOnJumps();

            // Two minutes at a time: chess kept running and a page asked for, until the computer locks.
            play(R"({"unlock": "mia"})");
            grace();
            const int minutesOfUse = pick(20, 50);
            for (int minute = 0; minute < minutesOfUse; minute += 2) {
                if (!controls[0].track.on) play(R"({"user": "mia", "launch": "chess"})");
                play(R"({"user": "mia", "get": "http://videos.example/"})");
                trick(5);
                pauseOnJumps();
                for (auto& control : controls) {
                    if (!control.track.on) continue;
                    control.usedOn[static_cast<int>(sinceStart() / days(1))] += 2min;
                    control.allowances.Use();
                }
                wait(2min);
                if (stretch == 0 && minute == 0) crashedBy = 0s;  // the product has followed the clock to a new day
            }
            for (auto& control : controls) {
                if (control.track.on) control.allowances.Pause();
            }
        }
    }

    const int realDays = static_cast<int>(sinceStart() / days(1)) + 1;
    for (const auto& [name, allowance, track, allowances, usedOn] : controls) {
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
