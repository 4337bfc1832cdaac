#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/zone_file.h"
#include "tests/support/posix/zone_folder.h"

// The structure of a zone file, which must be whole before its name is taken.

namespace platform {
namespace {

using tests::ZoneFolder;

std::string BigEndian(uint64_t number, size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = size; i-- > 0; number >>= 8) bytes[i] = static_cast<char>(number & 0xff);
    return bytes;
}

/// A header with its counts: isut, isstd, leap, time, type, char.
std::string Header(char version, std::initializer_list<uint32_t> counts) {
    std::string header = "TZif" + std::string(1, version) + std::string(15, '\0');
    for (const uint32_t count : counts) header += BigEndian(count, 4);
    return header;
}

/// Summer time from 2024-03-31 01:00 UTC, with times of `timeSize` bytes: two transitions, two types, "CET\0CEST\0",
/// and both types standard and UT-indicated.
std::string Block(char version, size_t timeSize) {
    return Header(version, {2, 2, 0, 2, 2, 9}) + BigEndian(1711846800, timeSize) + BigEndian(1729990800, timeSize) +
           std::string("\1\0", 2) + BigEndian(3600, 4) + std::string("\0\0", 2) + BigEndian(7200, 4) +
           std::string("\1\4", 2) + std::string("CET\0CEST\0", 9) + std::string("\0\0\0\0", 4);
}

const std::string Version1 = Block('\0', 4);
const std::string Version2 = Block('2', 4) + Block('2', 8) + "\nCET-1CEST,M3.5.0,M10.5.0/3\n";

/// `file` with `bytes` in the place of those at `at`.
std::string Patched(std::string file, size_t at, std::string_view bytes) {
    return file.replace(at, bytes.size(), bytes);
}

/// Where the second header begins in `Version2`, and its block's counts.
const size_t SecondHeader = Version1.size();
constexpr size_t TimeCount = 32, TypeCount = 36, CharCount = 40, IsStdCount = 24;

TEST(ZoneFile, IsWholeOnlyWhereEveryPartAddsUp) {
    const std::string berlin = ZoneFolder::Read("Europe/Berlin");
    ASSERT_TRUE(berlin.starts_with("TZif")) << "the system's zones are needed";
    const size_t v2Types = SecondHeader + 44 + 2 * 8 + 2;  // the second block's first type

    const struct {
        std::string name;
        std::string file;
        bool isWhole;
    } cases[] = {
        {"a zone of the system's", berlin, true},
        {"version 1", Version1, true},
        {"version 2", Version2, true},
        {"version 3 without a rule", Block('3', 4) + Block('3', 8) + "\n\n", true},
        {"the system's, cut short by a byte", berlin.substr(0, berlin.size() - 1), false},
        {"the system's, cut to its first four bytes", berlin.substr(0, 4), false},
        {"the system's, cut to its header", berlin.substr(0, 44), false},
        {"the system's, with a byte after its footer", berlin + "\n", false},
        {"empty", "", false},
        {"another magic", Patched(Version2, 0, "TZiF"), false},
        {"a version that is none", Patched(Version2, 4, "1"), false},
        {"the second header's version another", Patched(Version2, SecondHeader + 4, "3"), false},
        {"version 1 with a footer", Version1 + "\nCET-1CEST,M3.5.0,M10.5.0/3\n", false},
        {"no footer", Version2.substr(0, Version2.size() - 28), false},
        {"a footer without its last line feed", Version2.substr(0, Version2.size() - 1), false},
        {"a footer of two lines", Version2.substr(0, Version2.size() - 1) + "\nCET\n", false},
        {"a transition more than the file has", Patched(Version2, SecondHeader + TimeCount, BigEndian(3, 4)), false},
        {"a transition less than the file has", Patched(Version2, SecondHeader + TimeCount, BigEndian(1, 4)), false},
        {"counts past the file's size", Patched(Version2, TimeCount, BigEndian(0xffffffff, 4)), false},
        {"no type", Patched(Version1, TypeCount, BigEndian(0, 4)), false},
        {"no abbreviation", Patched(Version1, CharCount, BigEndian(0, 4)), false},
        {"standard flags for one of two types", Patched(Version1, IsStdCount, BigEndian(1, 4)), false},
        {"transitions out of order", Patched(Version2, SecondHeader + 44, BigEndian(1729990800, 8)), false},
        {"a transition to a type that is not there", Patched(Version2, SecondHeader + 44 + 16, "\2"), false},
        {"a type whose abbreviation is not there", Patched(Version2, v2Types + 5, "\11"), false},
        {"a type that is daylight time twice", Patched(Version2, v2Types + 4, "\2"), false},
        {"abbreviations that do not end", Patched(Version2, v2Types + 12 + 8, "x"), false},
    };
    for (const auto& [name, file, isWhole] : cases) EXPECT_EQ(IsWholeZoneFile(file), isWhole) << name;
}

/// No zone of the system's is refused: each file of its folder that begins as a zone file is a whole one.
TEST(ZoneFile, TakesEveryZoneOfTheSystem) {
    size_t zones = 0;
    std::string refused;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZoneFolder::System)) {
        if (!entry.is_regular_file()) continue;
        const std::string file = ZoneFolder::Read(std::filesystem::relative(entry.path(), ZoneFolder::System));
        if (!file.starts_with("TZif")) continue;
        ++zones;
        if (!IsWholeZoneFile(file)) refused += entry.path().string() + " ";
    }
    EXPECT_GT(zones, 300u);
    EXPECT_EQ(refused, "");
}

}  // namespace
}  // namespace platform
