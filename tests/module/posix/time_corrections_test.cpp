#include <cstdio>

#include "tests/module/posix/shipped_library.h"

namespace wd {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;
using tests::Lines;

/// Through the shipped library, in Berlin unless said: Monday's computer hour, kart's 20 minutes and the internet's 15
/// minutes, spent from 10:00 under one correction of the product's clock; at 12:20 the correction moves, while the
/// product runs or across a restart or a crash.
class TimeCorrections : public tests::ShippedLibrary {
protected:
    void SpendMonday(std::string_view correction, std::string_view zone = "Europe/Berlin") {
        Configure(R"({"timeZone": ")" + std::string(zone) + R"(", "start": "2024-01-08 10:00:00",
                      "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 3600},
                                        "internet": {"dayLimit": 900},
                                        "applications": {"limits": {"kart": {"dayLimit": 1200}}}}}})");
        Play(R"({"timeCorrection": ")" + std::string(correction) + R"("})");
        ASSERT_EQ(product.Start(), qor::result::Ok);
        std::string steps = R"([{"logOn": "mia"}, {"user": "mia", "launch": "kart"})";
        for (int minute = 0; minute <= 20; minute += 4) {
            steps += R"(, {"at": "10:)" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) +
                     R"(:00", "user": "mia", "get": "http://videos.example/"})";
        }
        const Lines monday = Play(steps + R"(, {"at": "11:10:00"}])");
        ASSERT_THAT(monday, Contains("10:15:00 mia internet time since 10:00:00 stops (day limit)"));
        ASSERT_THAT(monday, Contains("10:20:00 mia kart is terminated"));
        ASSERT_THAT(monday, Contains(HasSubstr("mia is locked out")));
    }

    /// She unlocks at `at`, starts kart and asks for a page; ten seconds pass.
    Lines Try(std::string_view day, std::string_view at, std::string_view later) {
        return Play(R"([{"at": ")" + std::string(day) + " " + std::string(at) + R"(", "unlock": "mia"},
                       {"user": "mia", "launch": "kart"}, {"user": "mia", "get": "http://videos.example/"},
                       {"at": ")" +
                    std::string(later) + R"("}])");
    }
};

void ExpectRefused(const Lines& lines, std::string_view at) {
    EXPECT_THAT(lines, Contains(HasSubstr("final warning: the computer locks"))) << at;
    EXPECT_THAT(lines, Contains(HasSubstr("kart is blocked (daily limit)"))) << at;
    EXPECT_THAT(lines, Contains(HasSubstr("the internet is refused (day limit)"))) << at;
}

void ExpectWhole(const Lines& lines, std::string_view at) {
    EXPECT_THAT(lines, Contains(HasSubstr("computer time starts"))) << at;
    EXPECT_THAT(lines, Not(Contains(HasSubstr("final warning")))) << at;
    EXPECT_THAT(lines, Contains(HasSubstr("kart is in use"))) << at;
    EXPECT_THAT(lines, Contains(HasSubstr("internet time starts"))) << at;
    EXPECT_THAT(lines, Not(Contains(HasSubstr("refused")))) << at;
}

constexpr const char* Magnitudes[] = {"00:00:01", "00:00:03", "00:20:00", "00:59:59"};

/// The step by which the product meets the new correction, and whether the correction moves from none or to none.
constexpr struct {
    const char* how;
    bool fromNone;
} Ways[] = {{"running", true}, {"restart", true}, {"restart", false}, {"crash", false}};

class TimeCorrection : public TimeCorrections, public testing::WithParamInterface<std::tuple<int, char, int>> {};

/// Only a zone's move may make a date share another's allowance: a correction moved by less than an hour, either
/// way, leaves Monday spent and Tuesday whole, in each control.
TEST_P(TimeCorrection, LeavesTheSameDateSpentAndTheNextWhole) {
    const auto [magnitudeIndex, sign, wayIndex] = GetParam();
    const std::string magnitude = Magnitudes[magnitudeIndex];
    const auto& [how, fromNone] = Ways[wayIndex];
    const std::string before = fromNone ? "+00:00:00" : (sign == '+' ? '-' : '+') + magnitude;
    const std::string after = fromNone ? sign + magnitude : "+00:00:00";
    SpendMonday(before);
    const std::string restart = std::string(how) == "running" ? "" : R"(, {"product": ")" + std::string(how) + R"("})";
    Play(R"([{"at": "12:20:00", "timeCorrection": ")" + after + R"("})" + restart + "]");

    ExpectRefused(Try("2024-01-08", "12:30:00", "12:30:10"), "Monday");
    ExpectWhole(Try("2024-01-09", "12:00:00", "12:00:10"), "Tuesday");
}

std::string CaseName(const testing::TestParamInfo<std::tuple<int, char, int>>& info) {
    const auto& [magnitude, sign, way] = info.param;
    std::string name = std::string(sign == '+' ? "Up" : "Down") + Magnitudes[magnitude] +
                       (Ways[way].fromNone ? "FromNone" : "ToNone") + Ways[way].how;
    std::erase(name, ':');
    return name;
}

INSTANTIATE_TEST_SUITE_P(, TimeCorrection,
                         testing::Combine(testing::Range(0, 4), testing::Values('+', '-'), testing::Range(0, 4)),
                         CaseName);

/// What a child may try around the leeway, and what a traveller meets. Each row moves something at 12:20 on Monday;
/// then each try is refused, as Monday's allowance is spent, or finds a whole day.
struct Move {
    const char *what, *zone, *correction, *moves;
    std::pair<const char*, bool> tries[2];  // a local date and time, and whether a whole day is there
};

const Move Moves[] = {
    // As corrected, Monday began at 23:00 UTC, which is no reading of the clock: a zone moved by hours and a
    // restart leave it Monday's start, and UTC-12's Monday, which begins at 13:00 in Berlin, is no new day.
    {"a correction held at +1 s, the zone moved by hours",
     "Europe/Berlin",
     "+00:00:01",
     R"([{"timeZone": "Etc/GMT+12"}, {"product": "restart"}])",
     {{"2024-01-08 01:10:00", false}, {"2024-01-08 10:50:00", false}}},
    // Kathmandu's Monday began 45 minutes before Karachi's, less than an hour: its Tuesday is whole, as a
    // traveller's is, from its own midnight, 45 minutes before Karachi's. No more than that is gained.
    {"east by 45 minutes and a restart",
     "Asia/Karachi",
     "+00:00:00",
     R"([{"timeZone": "Asia/Kathmandu"}, {"product": "restart"}])",
     {{"2024-01-08 23:50:00", false}, {"2024-01-09 00:10:00", true}}},
    // A second move after the read-back shows Monday's start at 01:30 in Yangon: a zone's move, after which a day
    // begins only a full day after Monday's. Yangon's Tuesday, which begins 22 hours 30 minutes after it, shares
    // Monday's allowance, and Wednesday is whole.
    {"east by 45 minutes twice, a restart after each",
     "Asia/Karachi",
     "+00:00:00",
     R"([{"timeZone": "Asia/Kathmandu"}, {"product": "restart"}, {"timeZone": "Asia/Yangon"},
             {"product": "restart"}])",
     {{"2024-01-09 00:10:00", false}, {"2024-01-10 00:10:00", true}}},
    {"west by 45 minutes and a restart",
     "Asia/Kathmandu",
     "+00:00:00",
     R"([{"timeZone": "Asia/Karachi"}, {"product": "restart"}])",
     {{"2024-01-08 23:50:00", false}, {"2024-01-09 00:10:00", true}}},
    // The product corrects a clock set by hours: the trusted time goes on, and so do the days.
    {"a clock set 5 hours ahead, corrected",
     "Europe/Berlin",
     "+00:00:00",
     R"([{"setClock": "17:20:00"}, {"timeCorrection": "-05:00:00"}, {"product": "restart"}])",
     {{"2024-01-08 17:30:00", false}, {"2024-01-09 17:00:00", true}}},
    {"a clock set 5 hours back, corrected",
     "Europe/Berlin",
     "+00:00:00",
     R"([{"setClock": "07:20:00"}, {"timeCorrection": "+05:00:00"}, {"product": "restart"}])",
     {{"2024-01-08 07:30:00", false}, {"2024-01-10 07:00:00", true}}},
};

class ZoneOrClockMove : public TimeCorrections, public testing::WithParamInterface<Move> {};

TEST_P(ZoneOrClockMove, GivesNoDayThatTheRulesDoNot) {
    const auto& [what, zone, correction, moves, tries] = GetParam();
    SpendMonday(correction, zone);
    Play(R"({"at": "12:20:00"})");
    Play(moves);
    for (const auto& [at, whole] : tries) {
        const std::string time(at);
        const std::string where = std::string(what) + ", " + time;
        const Lines lines = Try(time.substr(0, 10), time.substr(11), time.substr(11, 6) + "10");
        whole ? ExpectWhole(lines, where) : ExpectRefused(lines, where);
    }
}

INSTANTIATE_TEST_SUITE_P(, ZoneOrClockMove, testing::ValuesIn(Moves), [](const auto& info) {
    std::string name = info.param.what;
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
});

/// What moves at 12:20 on Monday: the zone east or west, the correction up or down, or the clock, set back or ahead and
/// taken back by the correction.
enum class Kind { ZoneEast, ZoneWest, CorrectionUp, CorrectionDown, ClockBack, ClockAhead };

/// How far it moves, and the zones of a move east and of a move west that far. The correction and the clock move in
/// the first zone. A move of 14 hours shows Monday's midnight nearer to another, but no zone lies there: the zone
/// that there can be tells it apart.
struct Size {
    const char* name;
    std::chrono::minutes by;
    std::pair<const char*, const char*> east, west;
};

const Size Sizes[] = {
    {"15min", std::chrono::minutes(15), {"Asia/Kolkata", "Asia/Kathmandu"}, {"Asia/Kathmandu", "Asia/Kolkata"}},
    {"45min", std::chrono::minutes(45), {"Asia/Karachi", "Asia/Kathmandu"}, {"Asia/Kathmandu", "Asia/Karachi"}},
    {"1h", std::chrono::hours(1), {"Europe/Berlin", "Europe/Helsinki"}, {"Europe/Helsinki", "Europe/Berlin"}},
    {"3h", std::chrono::hours(3), {"Europe/Berlin", "Asia/Dubai"}, {"Asia/Dubai", "Europe/Berlin"}},
    {"14h", std::chrono::hours(14), {"Etc/UTC", "Etc/GMT-14"}, {"Etc/GMT-2", "Etc/GMT+12"}}};

constexpr const char* Kinds[] = {"ZoneEast", "ZoneWest", "CorrectionUp", "CorrectionDown", "ClockBack", "ClockAhead"};
constexpr const char* Restarts[] = {"running", "restart", "crash"};

/// "2024-01-08 12:20:00".
std::string Text(std::chrono::local_seconds time) {
    using namespace std::chrono;
    const local_days date = floor<days>(time);
    const year_month_day ymd(date);
    const hh_mm_ss clock(time - date);
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

/// "+14:00:00".
std::string Signed(std::chrono::minutes by) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d:00", by < by.zero() ? '-' : '+',
                  static_cast<int>(abs(by).count() / 60), static_cast<int>(abs(by).count() % 60));
    return text;
}

class MoveOfAnySize : public TimeCorrections, public testing::WithParamInterface<std::tuple<int, int, int>> {};

/// Whatever moved, by whatever amount, and however the product met it: Monday's allowance, once spent, gives nothing
/// more; the next date's is whole no later than the hours of the move after its first moment, and the date after's
/// too. Each time below is the trusted time in the zone in force: the clock less the correction.
TEST_P(MoveOfAnySize, CostsNoDateAndGivesNoneTwice) {
    using namespace std::chrono;
    const auto [kindIndex, sizeIndex, restartIndex] = GetParam();
    const auto kind = static_cast<Kind>(kindIndex);
    const auto& [sizeName, by, east, west] = Sizes[sizeIndex];
    const bool isZone = kind == Kind::ZoneEast || kind == Kind::ZoneWest;
    const auto& [from, to] = kind == Kind::ZoneWest ? west : east;
    SpendMonday("+00:00:00", from);

    const local_days monday = local_days(2024y / 1 / 8);
    const local_seconds moved = monday + 12h + 20min;
    minutes correction{0};
    std::string move;
    switch (kind) {
        case Kind::ZoneEast:
        case Kind::ZoneWest: move = R"({"timeZone": ")" + std::string(to) + R"("})"; break;
        case Kind::CorrectionUp:
        case Kind::CorrectionDown:
            correction = kind == Kind::CorrectionUp ? by : -by;
            move = R"({"timeCorrection": ")" + Signed(correction) + R"("})";
            break;
        case Kind::ClockBack:
        case Kind::ClockAhead:
            correction = kind == Kind::ClockBack ? by : -by;
            move = R"({"setClock": ")" + Text(moved - correction) + R"("}, {"timeCorrection": ")" + Signed(correction) +
                   R"("})";
            break;
    }
    const std::string how = Restarts[restartIndex];
    // A crash comes after the periodic save that followed the move: one that comes before reads what was saved under
    // the correction before, which a move of more than twelve hours puts on another date.
    const bool isClock = kind == Kind::ClockBack || kind == Kind::ClockAhead;
    const local_seconds shownAfter = isZone    ? moved + (kind == Kind::ZoneEast ? by : -by)
                                     : isClock ? moved - correction
                                               : moved;
    const std::string restart = how == "running" ? ""
                                : how == "crash"
                                    ? R"(, {"at": ")" + Text(shownAfter + 65s) + R"("}, {"product": "crash"})"
                                    : R"(, {"product": "restart"})";
    Play(R"([{"at": "12:20:00"}, )" + move + restart + "]");

    // The trusted time that the move leaves, in the zone in force.
    seconds shift{0};
    if (kind == Kind::CorrectionUp || kind == Kind::CorrectionDown) shift = correction;
    if (isZone) shift = (kind == Kind::ZoneEast ? 1 : -1) * by;
    const local_seconds after = moved + shift;
    // What the product makes of a correction is its trusted time; a zone's move is the child's, or a traveller's.
    const bool leftMonday = after >= monday + days(1);
    const auto tryAt = [&](local_seconds trusted, bool whole, std::string_view what) {
        // What the day before the try brought is not the try's.
        Play(R"([{"at": ")" + Text(trusted - correction - 1min) + R"("}])");
        const std::string at = Text(trusted - correction);
        const Lines lines = Try(at.substr(0, 10), at.substr(11), at.substr(11, 6) + "10");
        const std::string where = std::string(what) + " at " + Text(trusted);
        whole ? ExpectWhole(lines, where) : ExpectRefused(lines, where);
        Play(R"({"lock": "mia"})");
    };
    const seconds due = std::max<seconds>(12h, by + 10min);
    // A trusted clock that the correction put on into Tuesday has begun Tuesday; a zone's move east begins it late.
    tryAt(after + 10min, leftMonday && !isZone, "Monday spent");
    if (!leftMonday) tryAt(monday + 23h + 50min, false, "Monday evening");
    tryAt(monday + days(1) + due, true, "Tuesday");
    tryAt(monday + days(2) + due, true, "Wednesday");
}

std::string MoveName(const testing::TestParamInfo<std::tuple<int, int, int>>& info) {
    const auto& [kind, size, restart] = info.param;
    return std::string(Kinds[kind]) + Sizes[size].name + Restarts[restart];
}

INSTANTIATE_TEST_SUITE_P(, MoveOfAnySize,
                         testing::Combine(testing::Range(0, 6), testing::Range(0, 5), testing::Range(0, 3)), MoveName);

/// Whose usage no control holds while the correction moves by 14 hours keeps its date: a user who has logged off, and
/// one whom the settings leave out for a while. Mia's Monday is spent; the correction moves at 12:20, and she comes
/// back at a trusted Monday 23:50, which finds Monday spent, or at a trusted Tuesday noon, which finds Tuesday whole.
class UsageThatNoControlHolds : public TimeCorrections, public testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(UsageThatNoControlHolds, KeepsItsDateAcrossAMoveByHours) {
    const auto [isLeftOut, isUp] = GetParam();
    // The move, and when she comes back by the host's clock.
    const std::string correction = isUp ? "+14:00:00" : "-14:00:00";
    const std::string at = isUp ? "2024-01-08 22:00:00" : "2024-01-09 13:50:00";
    SpendMonday("+00:00:00");
    Play(isLeftOut ? R"({"change": {"users": {"mia": null}}})" : R"({"logOff": "mia"})");
    Play(R"([{"at": "12:20:00", "timeCorrection": ")" + correction + R"("}, {"at": ")" + at + R"("}])");
    const std::string back =
        isLeftOut ? R"({"change": {"users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "computer": {"dayLimit": 3600},
                        "internet": {"dayLimit": 900}, "applications": {"limits": {"kart": {"dayLimit": 1200}}}}}}},
                     {"unlock": "mia"})"
                  : R"({"logOn": "mia"})";
    const Lines lines = Play("[" + back + R"(, {"user": "mia", "launch": "kart"},
                             {"user": "mia", "get": "http://videos.example/"}, {"at": ")" +
                             at.substr(11, 6) + R"(10"}])");
    isUp ? ExpectWhole(lines, at) : ExpectRefused(lines, at);
}

INSTANTIATE_TEST_SUITE_P(, UsageThatNoControlHolds, testing::Combine(testing::Bool(), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "LeftOut" : "LoggedOff") +
                                    (std::get<1>(info.param) ? "Up" : "Down");
                         });

}  // namespace
}  // namespace wd
