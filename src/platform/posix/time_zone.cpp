#include "platform/time_zone.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ranges>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/zone_file.h"

// The C library has no rules to show, only local times. Each year's rule is found by watching the clocks change
// around that year, and fitting to what was seen the one pair of changes that a rule can hold, as Windows does with
// its rules for single years: a year with one change begins or ends in the period that it does not change into.

namespace platform {
namespace {

constexpr time_t Hour = 60 * 60;
constexpr time_t Day = 24 * Hour;
/// No zone is further than this from UTC.
constexpr time_t Reach = 14 * Hour;
constexpr time_t Never = LLONG_MAX;

/// Seconds east of UTC.
using Offset = long;

tm LocalAt(time_t moment) {
    tm local{};
    localtime_r(&moment, &local);
    return local;
}

Offset OffsetAt(time_t moment) {
    return LocalAt(moment).tm_gmtoff;
}

time_t StartOfYear(int year) {
    tm start{.tm_mday = 1, .tm_year = year - 1900};
    return timegm(&start);
}

struct Change {
    time_t moment;  ///< the first second of the new offset
    Offset before;

    time_t WallClockBefore() const { return moment + before; }
};

/// The first moment in (`before`, `after`] with another offset than `before` has.
time_t FindChange(time_t before, time_t after) {
    const Offset offset = OffsetAt(before);
    while (after - before > 1) {
        const time_t middle = before + (after - before) / 2;
        (OffsetAt(middle) == offset ? before : after) = middle;
    }
    return after;
}

/// Clocks change at most every few weeks, so a look at each day finds every change.
std::vector<Change> ChangesBetween(time_t from, time_t to) {
    std::vector<Change> changes;
    Offset offset = OffsetAt(from);
    for (time_t moment = from; moment < to; moment += Day) {
        const time_t next = std::min(moment + Day, to);
        const Offset nextOffset = OffsetAt(next);
        if (nextOffset != offset) {
            const time_t found = FindChange(moment, next);
            changes.push_back({found, OffsetAt(found - 1)});
        }
        offset = nextOffset;
    }
    return changes;
}

/// The offsets that the clocks had around a year: `offsets[i]` from `starts[i]` to the next start.
struct History {
    explicit History(int year) : yearStart(StartOfYear(year)), yearEnd(StartOfYear(year + 1)) {
        Append(yearStart - Reach);
    }

    void Append(time_t start) {
        const tm local = LocalAt(start);
        starts.push_back(start);
        offsets.push_back(local.tm_gmtoff);
        if (local.tm_isdst > 0) summerOffsets.push_back(local.tm_gmtoff);
    }

    time_t End(size_t i) const { return i + 1 < starts.size() ? starts[i + 1] : yearEnd + Reach; }

    /// Whether the clocks call `offset` summer time.
    bool IsSummer(Offset offset) const { return std::ranges::find(summerOffsets, offset) != summerOffsets.end(); }

    time_t yearStart, yearEnd;
    std::vector<time_t> starts;
    std::vector<Offset> offsets;
    std::vector<Offset> summerOffsets;
};

/// A year as a rule sees it: `outside` but from `from` to `to`, where it is `inside`.
struct Fit {
    Offset outside, inside;
    time_t from = Never, to = Never;
};

/// How long `fit` differs from what the clocks did, on the scale of UTC. The rule of a year serves the moments of
/// its UTC year, for their local parts, and those at which the wall clock shows a time of the year, for the moment
/// of a local time; other moments do not count. A change at the year's first instant that sets the clock back thus
/// leaves the year with no change.
time_t ErrorOf(const Fit& fit, const History& history) {
    time_t error = 0;
    for (size_t i = 0; i < history.starts.size(); ++i) {
        const Offset offset = history.offsets[i];
        const time_t start = std::max(history.starts[i], history.yearStart - std::max<Offset>(offset, 0));
        const time_t end = std::min(history.End(i), history.yearEnd - std::min<Offset>(offset, 0));
        if (start >= end) continue;
        const time_t insideStart = std::clamp(fit.from, start, end), insideEnd = std::clamp(fit.to, start, end);
        const time_t inside = std::max<time_t>(insideEnd - insideStart, 0);
        if (fit.inside != offset) error += inside;
        if (fit.outside != offset) error += end - start - inside;
    }
    return error;
}

/// The fit that differs least, with as few changes as serve. `candidates` are the changes that a rule of the year
/// can name.
Fit BestFit(const History& history, const std::vector<time_t>& candidates) {
    std::vector<Offset> offsets = history.offsets;
    std::ranges::sort(offsets);
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());

    std::vector<time_t> bounds{-Never};
    bounds.insert(bounds.end(), candidates.begin(), candidates.end());
    bounds.push_back(Never);

    Fit best{offsets.front(), offsets.front()};
    time_t bestError = Never;
    const auto consider = [&](const Fit& fit) {
        if (const time_t error = ErrorOf(fit, history); error < bestError) {
            best = fit;
            bestError = error;
        }
    };
    for (const Offset offset : offsets) consider({offset, offset});
    for (size_t from = 0; from < bounds.size(); ++from) {
        for (size_t to = from + 1; to < bounds.size(); ++to) {
            if (from == 0 && to + 1 == bounds.size()) continue;
            for (const Offset outside : offsets) {
                for (const Offset inside : offsets) {
                    if (inside != outside) consider({outside, inside, bounds[from], bounds[to]});
                }
            }
        }
    }
    return best;
}

/// The change on the wall clock `wallClock` (seconds since 1970 as if it were UTC). Rules name full hours, so minutes
/// are dropped; a change at the very end of the year stands at hour 24 of 31 December.
TransitionRule RuleAt(time_t wallClock, int year) {
    const bool isYearEnd = wallClock == StartOfYear(year + 1);
    const time_t day = isYearEnd ? wallClock - Day : wallClock;
    tm local{};
    gmtime_r(&day, &local);
    return {.month = static_cast<uint16_t>(local.tm_mon + 1),
            .dayOfWeek = static_cast<uint16_t>(local.tm_wday),
            .week = static_cast<uint16_t>((local.tm_mday - 1) / 7 + 1),
            .hour = static_cast<uint16_t>(isYearEnd ? 24 : local.tm_hour)};
}

int32_t BiasOf(Offset offset) {
    return static_cast<int32_t>(-offset / 60);
}

/// A change into `offset`, at `wallClock` on the clock in force before it.
struct Step {
    time_t wallClock;
    Offset offset;
};

/// A year that begins in one period and ends in the other needs a change that moves no clock at one of its ends:
/// the start where the offset before it is east of UTC, or else the end, so that every UTC moment of the year sees
/// the right period. Daylight time is what the clocks call summer time, or else the clock that is ahead.
TimeZoneRules RulesOf(const Fit& fit, int year, const History& history) {
    if (fit.inside == fit.outside) return {.bias = BiasOf(fit.outside)};

    const auto edge = [&](Offset before) { return before >= 0 ? StartOfYear(year) : StartOfYear(year + 1); };
    const Step intoInside{fit.from == -Never ? edge(fit.outside) : fit.from + fit.outside, fit.inside};
    const Step intoOutside{fit.to == Never ? edge(fit.inside) : fit.to + fit.inside, fit.outside};

    const bool insideIsDaylight =
        history.IsSummer(fit.inside) || (!history.IsSummer(fit.outside) && fit.inside > fit.outside);
    const Step& toDaylight = insideIsDaylight ? intoInside : intoOutside;
    const Step& toStandard = insideIsDaylight ? intoOutside : intoInside;
    return {.bias = BiasOf(toStandard.offset),
            .toStandard = RuleAt(toStandard.wallClock, year),
            .toDaylight = RuleAt(toDaylight.wallClock, year),
            .daylightBias = BiasOf(toDaylight.offset) - BiasOf(toStandard.offset)};
}

/// The rule of `year` serves its UTC moments, for the local parts of a time, and its wall-clock times, for the
/// moment at which the clock shows them; both are watched.
TimeZoneRules DeriveRules(int year) {
    History history(year);
    const time_t start = history.yearStart, end = history.yearEnd;
    std::vector<time_t> candidates;
    for (const Change& change : ChangesBetween(start - Reach, end + Reach)) {
        history.Append(change.moment);
        if (change.WallClockBefore() >= start && change.WallClockBefore() <= end) candidates.push_back(change.moment);
    }
    return RulesOf(BestFit(history, candidates), year, history);
}

/// What the zone in force is, as the C library knows it. It reads a zone's file again only where TZ's text has
/// changed, or where TZ is unset and the machine's zone, `MachineZone`, is another file than it read or has been
/// written since: a file replaced under a TZ that names it changes nothing until TZ's text does. Another library of
/// the process, or the machine's administrator, may change either at any time; a zone is known by what it is, not by
/// who last moved it.
struct ZoneIdentity {
    uint64_t setting = 0;  ///< A hash of TZ's text, or 0 where it is unset.
    // The machine's zone, where TZ is unset.
    dev_t device = 0;
    ino_t file = 0;
    off_t size = 0;
    time_t modified = 0;
    long modifiedNanoseconds = 0;

    bool operator==(const ZoneIdentity&) const = default;
};

/// The file that the C library reads where TZ is unset.
constexpr const char* MachineZone = "/etc/localtime";

uint64_t HashOf(std::string_view text) {
    uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return hash | 1;  // never that of an unset TZ
}

/// The zone that `setting`, TZ's text or null, names now. Only the machine's zone is looked at, and only by `stat`,
/// which opens nothing.
ZoneIdentity ReadZone(const char* setting) {
    if (setting) return {.setting = HashOf(setting)};
    ZoneIdentity identity;
    struct stat file {};
    if (stat(MachineZone, &file) == 0) {
        identity.device = file.st_dev;
        identity.file = file.st_ino;
        identity.size = file.st_size;
        identity.modified = file.st_mtim.tv_sec;
        identity.modifiedNanoseconds = file.st_mtim.tv_nsec;
    }
    return identity;
}

/// TZ's text, or null, as `getenv` gives it, but looked for again only where the environment has changed since: a
/// program moves its zone by setting TZ, which puts a new entry in the place of the old one, or adds one at the end.
/// Asked at every question of local time, a search through the whole environment would be most of its cost.
class ZoneSetting {
public:
    const char* Get() {
        char** const table = environ;
        if (!table) {  // cleared
            *this = {};
            return nullptr;
        }
        const bool isSame =
            table == table_ &&
            (slot_ ? table[*slot_] == entry_ : table[end_] == nullptr && (end_ == 0 || table[end_ - 1] == last_));
        if (!isSame) Find(table);
        return slot_ ? entry_ + Name.size() : nullptr;
    }

private:
    static constexpr std::string_view Name = "TZ=";

    void Find(char** table) {
        table_ = table;
        slot_.reset();
        for (end_ = 0; table && table[end_]; ++end_) {
            if (!slot_ && std::string_view(table[end_]).starts_with(Name)) {  // the first, as for getenv
                slot_ = end_;
                entry_ = table[end_];
            }
        }
        last_ = end_ != 0 ? table[end_ - 1] : nullptr;
    }

    char** table_ = nullptr;
    std::optional<size_t> slot_;  // where the entry stands
    char* entry_ = nullptr;
    size_t end_ = 0;        // where the table's null stands
    char* last_ = nullptr;  // the entry before it
};

/// Tells which zone is in force, as a number of this thread's that changes whenever the zone does, and has the C
/// library read it again where it has changed. TZ's text is looked at at each question, for a program moves its zone
/// by it. Where TZ is unset, the machine's zone, which an administrator replaces, is looked at once a second of each
/// thread at the most, and the clock that tells when one has passed once in a few questions, which come by the dozen.
/// Asks for no memory.
uint32_t ZoneInForce() {
    using Clock = std::chrono::steady_clock;
    constexpr Clock::duration FilePeriod = std::chrono::seconds(1);
    constexpr uint32_t QuestionsPerLook = 16;
    thread_local ZoneSetting setting;
    thread_local ZoneIdentity known;
    thread_local uint32_t number = 0;  // 0 is no zone yet
    thread_local uint32_t untilLook = 0;
    thread_local Clock::time_point fileRead;

    const char* text = setting.Get();
    const uint64_t hash = text ? HashOf(text) : 0;
    if (number != 0 && hash == known.setting) {
        if (text || untilLook-- != 0) return number;
        untilLook = QuestionsPerLook;
        if (Clock::now() - fileRead < FilePeriod) return number;
    }

    fileRead = Clock::now();
    if (const ZoneIdentity zone = ReadZone(text); number == 0 || zone != known) {
        tzset();
        known = zone;
        number = number == UINT32_MAX ? 1 : number + 1;
    }
    return number;
}

/// The folder in which the C library looks for a zone that TZ names: TZDIR, or the system's where it is unset or
/// empty.
const char* ZoneFolder() {
    const char* folder = getenv("TZDIR");
    return folder && *folder ? folder : "/usr/share/zoneinfo";
}

/// Whether `name` names a file below the zone folder, as a zone does: parts with a slash between them, none empty,
/// "." or "..", and no leading colon, which the C library would drop.
bool IsZoneName(std::string_view name) {
    if (name.empty() || name.starts_with(':') || name.find('\0') != name.npos) return false;
    for (const auto part : std::views::split(name, '/')) {
        const std::string_view text(part.begin(), part.end());
        if (text.empty() || text == "." || text == "..") return false;
    }
    return true;
}

/// Reads the whole of `file`, of `size` bytes.
bool ReadAll(int file, std::string& content, off_t size) {
    content.resize(static_cast<size_t>(size));
    for (size_t done = 0; done < content.size();) {
        const ssize_t read = pread(file, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (read <= 0) return false;
        done += static_cast<size_t>(read);
    }
    return true;
}

/// Whether `path` is a whole zone file. The path may pass through links, as the C library's does, for the system's
/// folder links zones and folders of zones to one another ("UTC" to "Etc/UTC", "posix/Europe" to "../Europe");
/// whatever they lead to is a zone file or refused, wherever it lies. Only a file that `stat` found regular is
/// opened, and that without waiting, so that a FIFO put in its place meanwhile cannot hold the call; what was opened
/// must be what was looked at. A zone file has a few kilobytes: one of more than `Largest` is not read.
bool IsZoneFile(const std::string& path) {
    constexpr off_t Largest = 1 << 20;
    struct stat looked {};
    if (stat(path.c_str(), &looked) != 0 || !S_ISREG(looked.st_mode)) return false;
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return false;
    struct stat opened {};
    std::string content;
    const bool isRead = fstat(file, &opened) == 0 && opened.st_dev == looked.st_dev && opened.st_ino == looked.st_ino &&
                        opened.st_size <= Largest && ReadAll(file, content, opened.st_size);
    close(file);
    return isRead && IsWholeZoneFile(content);
}

}  // namespace

Error native::QueryTimeZone(uint16_t year, TimeZoneRules& rules) {
    // One for each thread, so that it needs no lock; without a destructor, so that the library can still unload.
    // Local parts are found with the rules of the UTC year and local moments with those of the local year, so
    // around the turn of a year two are in use.
    struct Entry {
        uint32_t zone = 0;  // none is 0
        uint16_t year = 0;
        TimeZoneRules rules;
    };
    thread_local std::array<Entry, 4> known{};
    thread_local size_t nextToReplace = 0;

    const uint32_t zone = ZoneInForce();
    const auto found =
        std::ranges::find_if(known, [&](const Entry& entry) { return entry.year == year && entry.zone == zone; });
    if (found != known.end()) {
        rules = found->rules;
        return error::None;
    }
    Entry& entry = known[nextToReplace];
    nextToReplace = (nextToReplace + 1) % known.size();
    entry = {zone, year, DeriveRules(year)};
    rules = entry.rules;
    return error::None;
}

Error SelectTimeZone(const std::string& name) {
    // The C library would take a name that is no zone for a rule written out, and then for UTC, and say nothing, as it
    // would a zone file that is cut short or corrupt; and it opens whatever the name reaches, where a FIFO would hold
    // it for good. It opens the file again itself: one who can write the zone folder can still change the file between
    // the two.
    if (!IsZoneName(name) || !IsZoneFile(std::string(ZoneFolder()).append("/").append(name)))
        return error::InvalidParameter;
    if (setenv("TZ", name.c_str(), 1) != 0) return error::GeneralFailure;
    tzset();
    return error::None;
}

}  // namespace platform
