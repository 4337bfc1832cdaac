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

}  // namespace
}  // namespace wd
