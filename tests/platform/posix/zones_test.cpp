#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>
#include <ranges>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/time_zone.h"
#include "qor/system/datetime/datetime.h"

// The module's local time against the C library's, in every zone of tzdata.

namespace qor::datetime {
namespace {

using platform::CalendarTime;

constexpr time_t Minute = 60, Hour = 60 * Minute, Day = 24 * Hour;

time_t Utc(int year, int month, int day, int hour = 0, int minute = 0) {
    std::tm parts{.tm_min = minute, .tm_hour = hour, .tm_mday = day, .tm_mon = month - 1, .tm_year = year - 1900};
    return timegm(&parts);
}

/// Where a year's rule, a pair of changes on full hours, cannot follow the clocks: UTC moments, and a day on either
/// side for the starts of days. A row of several zones names them with spaces between.
struct Inexpressible {
    const char* zones;
    time_t from, to;
    const char* why;
    /// Only the days of the changes between `from` and `to`, each year, differ.
    bool atEachChange = false;
};

const Inexpressible Inexpressibles[] = {
    {"Pacific/Apia", Utc(2011, 12, 30, 10), Utc(2012, 1, 1), "a third change: 30 December is skipped"},
    {"America/Caracas", Utc(2016, 5, 1, 6, 30), Utc(2016, 5, 1, 7), "a change at 02:30"},
    {"Asia/Pyongyang", Utc(2018, 5, 4, 14, 30), Utc(2018, 5, 4, 15), "a change at 23:30"},
    {"Pacific/Chatham", Utc(2010, 1, 1), Utc(2031, 1, 1), "changes at 02:45 standard time", true},
    {"America/Goose_Bay America/St_Johns", Utc(2010, 3, 14, 3, 30), Utc(2010, 3, 14, 4, 1), "a change at 00:01"},
    {"America/Goose_Bay America/St_Johns", Utc(2010, 11, 7, 2, 30), Utc(2010, 11, 7, 3, 1), "a change at 00:01"},
    {"America/Goose_Bay America/St_Johns", Utc(2011, 3, 13, 3, 30), Utc(2011, 3, 13, 4, 1), "a change at 00:01"},
    {"Asia/Gaza", Utc(2010, 3, 26, 22), Utc(2010, 3, 26, 22, 1), "a change at 00:01"},
    {"Asia/Gaza Asia/Hebron", Utc(2011, 3, 31, 22), Utc(2011, 3, 31, 22, 1), "a change at 00:01"},
    {"Antarctica/Casey", Utc(2020, 10, 3, 16), Utc(2020, 10, 3, 16, 1), "a change at 00:01"},
    {"Antarctica/Casey", Utc(2021, 10, 2, 16), Utc(2021, 10, 2, 16, 1), "a change at 00:01"},
    {"Antarctica/Casey", Utc(2022, 10, 1, 16), Utc(2022, 10, 1, 16, 1), "a change at 00:01"},
    {"America/Bahia_Banderas", Utc(2010, 10, 31, 7), Utc(2011, 1, 1),
     "three offsets: -07, -05 from April, -06 from 31 October"},
    {"Europe/Simferopol", Utc(2014, 10, 25, 22), Utc(2015, 1, 1),
     "three offsets: +02, +04 from March, +03 from 26 October"},
    {"America/Metlakatla", Utc(2019, 1, 1), Utc(2019, 1, 20, 10),
     "three changes: -08 until 20 January, then Alaska time"},
    {"Asia/Hebron", Utc(2011, 7, 31, 21), Utc(2011, 8, 29, 22), "four changes: summer time paused for Ramadan"},
    {"Africa/Cairo", Utc(2010, 9, 9, 22), Utc(2010, 9, 30, 21), "four changes: summer time paused for Ramadan"},
    {"Africa/Cairo", Utc(2014, 6, 26, 21), Utc(2014, 7, 31, 22), "four changes: summer time paused for Ramadan"},
    {"Africa/Casablanca Africa/El_Aaiun", Utc(2012, 7, 20), Utc(2012, 8, 20, 3), "Ramadan: four changes"},
    {"Africa/Casablanca Africa/El_Aaiun", Utc(2013, 7, 7), Utc(2013, 8, 10, 3), "Ramadan: four changes"},
    {"Africa/Casablanca Africa/El_Aaiun", Utc(2014, 6, 28), Utc(2014, 8, 2, 3), "Ramadan: four changes"},
    {"Africa/Casablanca Africa/El_Aaiun", Utc(2015, 6, 14), Utc(2015, 7, 19, 3), "Ramadan: four changes"},
    {"Africa/Casablanca Africa/El_Aaiun", Utc(2016, 6, 5), Utc(2016, 7, 10, 3), "Ramadan: four changes"},
    {"Africa/Casablanca Africa/El_Aaiun", Utc(2017, 5, 21), Utc(2017, 7, 2, 3), "Ramadan: four changes"},
    {"Africa/Casablanca Africa/El_Aaiun", Utc(2018, 5, 13), Utc(2018, 6, 17, 3), "Ramadan: three changes"},
    {"Africa/Casablanca Africa/El_Aaiun", Utc(2029, 12, 30), Utc(2030, 1, 1), "Ramadan twice: three changes"},
};

/// Every zone that tzdata's own list names, or where the system lacks it, every zone of its table of countries.
std::vector<std::string> TzdataZones() {
    std::vector<std::string> zones;
    std::ifstream list("/usr/share/zoneinfo/tzdata.zi");
    for (std::string line; std::getline(list, line);) {
        if (line.starts_with("Z ")) zones.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    std::ifstream table(zones.empty() ? "/usr/share/zoneinfo/zone1970.tab" : "");
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string countries, coordinates, zone;
        if (!line.starts_with("#") && fields >> countries >> coordinates >> zone) zones.push_back(zone);
    }
    return zones;
}

std::tm CLocalTime(time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

/// What the wall clock shows, as seconds since 1970 as if it were UTC.
time_t WallClock(std::tm local) {
    return timegm(&local);
}

time_t Date(const std::tm& local) {
    return WallClock(local) / Day;
}

/// The first moment in (`before`, `after`] at which `differs` holds, where it holds at `after`.
template <typename Predicate>
time_t FirstWhere(time_t before, time_t after, Predicate differs) {
    while (after - before > 1) {
        const time_t middle = before + (after - before) / 2;
        (differs(middle) ? after : before) = middle;
    }
    return after;
}

/// The C library's clocks in the zone chosen, as stretches of one offset each. Since 2010 none has lasted less than
/// three weeks; a look every three hours finds each change, and pins it to the second.
struct CClocks {
    struct Stretch {
        time_t start, end;
        long offset;
    };

    CClocks(time_t from, time_t to) {
        constexpr time_t Step = 3 * Hour;
        stretches.push_back({from, to, CLocalTime(from).tm_gmtoff});
        for (time_t moment = from + Step; moment < to; moment += Step) {
            const long offset = stretches.back().offset;
            if (CLocalTime(moment).tm_gmtoff == offset) continue;
            const time_t change =
                FirstWhere(moment - Step, moment, [&](time_t at) { return CLocalTime(at).tm_gmtoff != offset; });
            stretches.back().end = change;
            stretches.push_back({change, to, CLocalTime(change).tm_gmtoff});
        }
        // A day starts where the wall clock first reaches its midnight: there, or at a change that skips it.
        for (const auto& [start, end, offset] : stretches) {
            const auto shows = [&](time_t date, time_t moment) {
                const auto [known, isNew] = dayStarts.try_emplace(date, moment);
                if (!isNew) known->second = std::min(known->second, moment);
            };
            shows((start + offset) / Day, start);
            for (time_t date = (start + offset) / Day + 1; date * Day < end + offset; ++date) {
                shows(date, date * Day - offset);
            }
        }
    }

    /// The first moment at which the wall clock shows what it shows at `moment`: an earlier one where the clock was
    /// set back over it.
    time_t FirstShowing(time_t moment) const {
        const time_t wallClock = WallClock(CLocalTime(moment));
        time_t first = moment;
        for (const auto& [start, end, offset] : stretches) {
            if (start <= wallClock - offset && wallClock - offset < end) first = std::min(first, wallClock - offset);
        }
        return first;
    }

    std::vector<Stretch> stretches;
    std::map<time_t, time_t> dayStarts;  ///< by the local date, in days since 1970
};

/// Compares the module's local time with the C library's in the zone chosen, and counts where they differ.
class Comparison {
public:
    Comparison(std::string zone, time_t from, time_t to) : zone_(std::move(zone)), clocks_(from - 2 * Day, to) {
        // A year's rule changes the clock where the C library does, on one scale or the other, so within the
        // change's own size of it; or at the turn of the year, in UTC or on the wall clock, where the rules of two
        // years meet. There every 15 minutes is compared; between them a rule holds one offset for weeks, and a look
        // each week, at another hour each time, serves.
        std::vector<time_t> near;
        for (const auto& stretch : clocks_.stretches | std::views::drop(1)) {
            near.push_back(stretch.start);
            if (stretch.start <= from) continue;
            CompareParts(stretch.start - 1);
            CompareParts(stretch.start);
        }
        for (time_t moment = from; moment <= to; moment += 366 * Day) {
            const time_t turn = YearStart(moment);
            near.insert(near.end(), {turn, turn - CLocalTime(turn).tm_gmtoff});
        }

        std::vector<time_t> moments;
        for (const time_t anchor : near) {
            const time_t grid = anchor - anchor % (15 * Minute);
            for (time_t offset = -3 * Hour; offset <= 3 * Hour; offset += 15 * Minute) moments.push_back(grid + offset);
        }
        for (time_t moment = from; moment < to; moment += 7 * Day + Hour) moments.push_back(moment);
        std::ranges::sort(moments);
        moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
        for (const time_t moment : moments) {
            if (from <= moment && moment < to) CompareMoment(moment);
        }

        std::ranges::sort(near);
        auto next = near.begin();
        for (const auto& [date, start] : clocks_.dayStarts) {
            while (next != near.end() && *next + Day < start) ++next;
            if (start >= from && next != near.end() && *next - Day <= start) CompareDay(date, start);
        }
    }

    /// One line for each stretch of time in which the module differs: where, and in what.
    std::string Differences() {
        std::ranges::sort(differences_);
        std::ostringstream text;
        for (auto run = differences_.begin(); run != differences_.end();) {
            auto end = run + 1;
            while (end != differences_.end() && end->first - end[-1].first <= 8 * Day) ++end;
            std::set<std::string> kinds;
            for (auto difference = run; difference != end; ++difference) kinds.insert(difference->second);
            text << zone_ << " from " << Text(run->first) << " to " << Text(end[-1].first) << ":";
            for (const std::string& kind : kinds) text << " " << kind << ",";
            text << " " << end - run << " times\n";
            run = end;
        }
        return text.str();
    }

private:
    static std::string Text(time_t moment) {
        std::tm parts{};
        gmtime_r(&moment, &parts);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
        return text;
    }

    static time_t YearStart(time_t moment) {
        std::tm parts{};
        gmtime_r(&moment, &parts);
        return Utc(parts.tm_year + 1900, 1, 1);
    }

    bool IsInexpressible(time_t moment) const {
        const auto isNear = [&](time_t from, time_t to) { return from - Day <= moment && moment < to + Day; };
        return std::ranges::any_of(Inexpressibles, [&](const Inexpressible& row) {
            if ((" " + std::string(row.zones) + " ").find(" " + zone_ + " ") == std::string::npos) return false;
            if (!row.atEachChange) return isNear(row.from, row.to);
            return std::ranges::any_of(clocks_.stretches | std::views::drop(1), [&](const CClocks::Stretch& after) {
                return row.from <= after.start && after.start < row.to && isNear(after.start, after.start);
            });
        });
    }

    void Expect(bool agrees, const char* what, time_t moment) {
        if (!agrees && !IsInexpressible(moment)) differences_.emplace_back(moment, what);
    }

    void CompareParts(time_t moment) {
        const LocalTime ours = ToLocalTime(DateTime::FromUnixSeconds(moment));
        const std::tm theirs = CLocalTime(moment);
        Expect(std::tuple(ours.year, ours.month, ours.day, ours.hour, ours.minute, ours.second, ours.dayOfWeek) ==
                   std::tuple(theirs.tm_year + 1900, theirs.tm_mon + 1, theirs.tm_mday, theirs.tm_hour, theirs.tm_min,
                              theirs.tm_sec, theirs.tm_wday),
               "local parts", moment);
    }

    /// Its local parts, the moment that its wall time stands for, and the start of its day.
    void CompareMoment(time_t moment) {
        CompareParts(moment);
        const std::tm local = CLocalTime(moment);
        const CalendarTime parts{.year = static_cast<uint16_t>(local.tm_year + 1900),
                                 .month = static_cast<uint16_t>(local.tm_mon + 1),
                                 .day = static_cast<uint16_t>(local.tm_mday),
                                 .hour = static_cast<uint16_t>(local.tm_hour),
                                 .minute = static_cast<uint16_t>(local.tm_min),
                                 .second = static_cast<uint16_t>(local.tm_sec)};
        Expect(FromLocalTime(parts).ToUnixSeconds() == clocks_.FirstShowing(moment), "local time", moment);
        Expect(LocalDayStart(DateTime::FromUnixSeconds(moment)).ToUnixSeconds() == clocks_.dayStarts.at(Date(local)),
               "start of the day", moment);
    }

    /// `start` is the first moment of `date`: its midnight, or the change that skips it.
    void CompareDay(time_t date, time_t start) {
        const auto dayStart = [](time_t moment) { return LocalDayStart(DateTime::FromUnixSeconds(moment)); };
        Expect(dayStart(start).ToUnixSeconds() == start, "start of the day", start);
        if (const auto before = clocks_.dayStarts.find(date - 1); before != clocks_.dayStarts.end()) {
            Expect(dayStart(start - 1).ToUnixSeconds() == before->second, "start of the day before", start);
        }
        const CalendarTime midnight = FileTimeToSystemTime(DateTime::FromUnixSeconds(date * Day));
        Expect(FromLocalTime(midnight).ToUnixSeconds() == start, "midnight", start);
    }

    std::string zone_;
    CClocks clocks_;
    std::vector<std::pair<time_t, std::string>> differences_;
};

/// The zones are dealt out to a few tests, which can run side by side.
class ZonesOfTzdata : public testing::TestWithParam<int> {
public:
    static constexpr int Shares = 8;

    /// Every `Shares`th zone, from the `share`th on.
    static std::vector<std::string> Zones(int share) {
        const std::vector<std::string> all = TzdataZones();
        std::vector<std::string> zones;
        for (size_t i = share; i < all.size(); i += Shares) zones.push_back(all[i]);
        return zones;
    }
};

/// Local parts, the moment of a local time and the start of the day: every 15 minutes near each change and each turn
/// of a year, and to the second at each change and at the start of each day near them.
TEST_P(ZonesOfTzdata, AgreeWithTheCLibraryFrom2010To2030) {
    const std::vector<std::string> zones = Zones(GetParam());
    if (zones.empty()) GTEST_SKIP() << "the system does not list its zones";
    std::string differences;
    for (const std::string& zone : zones) {
        if (platform::SelectTimeZone(zone) != platform::error::None) continue;
        differences += Comparison(zone, Utc(2010, 1, 1), Utc(2031, 1, 1)).Differences();
    }
    EXPECT_EQ(differences, "");
}

INSTANTIATE_TEST_SUITE_P(, ZonesOfTzdata, testing::Range(0, ZonesOfTzdata::Shares));

}  // namespace
}  // namespace qor::datetime
