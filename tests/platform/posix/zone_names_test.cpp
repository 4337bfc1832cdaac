#include <string>

#include <gtest/gtest.h>

#include "platform/time_zone.h"
#include "tests/support/posix/zone_folder.h"

// A name of a zone, as the control panel would take it: a zone file in the folder that the C library reads.

namespace platform {
namespace {

using tests::EnvironmentVariable;
using tests::HangGuard;
using tests::ZoneFolder;

/// Minutes west of UTC in January 2024.
int32_t WinterBias() {
    TimeZoneRules rules;
    EXPECT_EQ(QueryTimeZone(2024, rules), error::None);
    return rules.bias;
}

/// A name is a zone's when it names a zone file below the zone folder. Each other name is refused, whatever the C
/// library would make of it, and leaves the zone in force as it was. None holds the call, not even one that reaches
/// a FIFO, which the C library would wait on for good.
TEST(SelectTimeZone, RefusesANameThatIsNoZone) {
    ZoneFolder zones;
    zones.Fifo("Europe/Berlin");
    zones.Link("Linked", "Europe/Berlin");
    zones.Folder("Folder");
    zones.Link("Folders", "Folder");
    zones.Text("zone.tab", "DE\t+5230+01322\tEurope/Berlin\n");
    zones.Copy("Region/Berlin", "Europe/Berlin");
    const std::string berlin = ZoneFolder::Read("Europe/Berlin");
    zones.Text("Cut/Berlin", berlin.substr(0, berlin.size() - 1));
    zones.Text("Cut/Magic", berlin.substr(0, 4));
    zones.Text("Cut/Corrupt", berlin.substr(0, 32) + std::string(4, '\xff') + berlin.substr(36));
    zones.Text("EST5", berlin.substr(0, 44));  // the C library would apply the rule that the name writes out

    const struct {
        std::string name;
        bool inOwnFolder;  // with TZDIR naming `zones`
    } cases[] = {
        {"Europe", false},                             // a folder
        {".", false},                                  // the zone folder itself
        {"zone.tab", false},                           // tables
        {"tzdata.zi", false},                          // what the zones are made from
        {"../../../etc/passwd", false},                // a file outside, which is no zone
        {"../../../dev/null", false},                  // a device
        {zones.FromSystem("Europe/Berlin"), false},    // a FIFO, through ".."
        {"Europe/../Europe/Berlin", false},            // a zone, but through ".."
        {"/usr/share/zoneinfo/Europe/Berlin", false},  // a path
        {"Europe//Berlin", false},                     // an empty part
        {"Europe/Berlin/", false},                     // a folder's path
        {":Europe/Berlin", false},                     // the C library's mark of "its own syntax"
        {"", false},                                   // UTC to the C library
        {"EST5EDT,M3.2.0,M11.1.0", false},             // a rule written out
        {std::string("Europe/Berlin\0x", 15), false},  // what the environment would cut short
        {"Europe/Berlin", true},                       // a FIFO in the folder that the C library reads
        {"Linked", true},                              // a link to it
        {"Folder", true},                              // a folder
        {"Folders", true},                             // a link to a folder
        {"zone.tab", true},                            // a table
        {"Asia/Tokyo", true},                          // a zone of the system's folder, which this one lacks
        {"Region/../Region/Berlin", true},             // its own zone, but through ".."
        {"Cut/Berlin", true},                          // a zone cut short by a byte
        {"Cut/Magic", true},                           // cut to the first four bytes
        {"Cut/Corrupt", true},                         // with more transitions than the file holds
        {"EST5", true},                                // a rule's name, on a zone's header alone
    };
    ASSERT_EQ(SelectTimeZone("Asia/Kolkata"), error::None);
    for (const auto& [name, inOwnFolder] : cases) {
        const EnvironmentVariable folder("TZDIR", inOwnFolder ? zones.Path().c_str() : nullptr);
        const HangGuard guard(1);  // a refusal takes a few calls to the system, a wait on a FIFO forever
        EXPECT_EQ(SelectTimeZone(name), error::InvalidParameter)
            << name << (inOwnFolder ? " in a folder of its own" : "");
        EXPECT_EQ(WinterBias(), -330) << name;
    }
}

/// The mirror: a zone of the system's folder, or of the folder that TZDIR names, is taken and read from there, also
/// through links between zones and between folders of zones, as the system's folder has them.
TEST(SelectTimeZone, TakesAZoneOfTheFolderThatTheCLibraryReads) {
    const HangGuard guard(20);
    ZoneFolder zones;
    zones.Copy("Region/Berlin", "Europe/Berlin");
    zones.Link("Linked", "Region/Berlin");
    zones.Link("Older/Region", "../Region");
    zones.Copy("EST5", "Europe/Berlin");

    const struct {
        std::string name;
        bool inOwnFolder;
        int32_t winterBias;
    } cases[] = {
        {"Europe/Berlin", false, -60},      {"Etc/GMT+12", false, 720},   {"UTC", false, 0},
        {"Asia/Kolkata", false, -330},      {"Region/Berlin", true, -60}, {"Linked", true, -60},
        {"Older/Region/Berlin", true, -60}, {"EST5", true, -60},  // the file's zone, not the rule's
    };
    for (const auto& [name, inOwnFolder, winterBias] : cases) {
        ASSERT_EQ(SelectTimeZone("Pacific/Kiritimati"), error::None);
        const EnvironmentVariable folder("TZDIR", inOwnFolder ? zones.Path().c_str() : nullptr);
        EXPECT_EQ(SelectTimeZone(name), error::None) << name;
        EXPECT_EQ(WinterBias(), winterBias) << name;
    }
    EXPECT_EQ(SelectTimeZone("UTC"), error::None);
}

}  // namespace
}  // namespace platform
