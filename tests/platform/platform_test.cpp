/*
 * Checks the platform layer's small services: calendar, SID and text conversions, clocks, GUIDs
 * and file paths. The conversions are tested with fixed values, in both directions where there are
 * two, and with input that must be refused; the clocks, GUIDs and files are asked of the running
 * system.
 */
#include <ctime>

#include <gtest/gtest.h>

#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/guid.h"
#include "platform/sid.h"
#include "platform/unicode.h"
#include "qor/text/cast.h"

namespace platform {
namespace {

TEST(Calendar, ConvertsBothWays) {
    // Thursday, 29 February 2024. A tick is 100 ns, so the 999 ms make 9,990,000 ticks; tick 0 is
    // Monday, 1 January 1601.
    const CalendarTime leapDay{2024, 2, 4, 29, 23, 59, 58, 999};
    EXPECT_EQ(ToTicks(leapDay), UnixEpochTicks + 1'709'251'198 * TicksPerSecond + 9'990'000);
    EXPECT_EQ(ToCalendarTime(*ToTicks(leapDay)), leapDay);
    EXPECT_EQ(ToCalendarTime(0), (CalendarTime{1601, 1, 1, 1}));

    EXPECT_FALSE(ToCalendarTime(uint64_t{1} << 63));
    // In turn: a day that 2023 lacks, a year before the first tick, a month that would pass as 1
    // if cut to a byte, and hour 24.
    for (const CalendarTime& time :
         {CalendarTime{2023, 2, 0, 29}, {1600, 1, 0, 1}, {2024, 257, 0, 1}, {2024, 1, 0, 1, 24}}) {
        EXPECT_FALSE(ToTicks(time)) << time.year << "-" << time.month;
    }
}

TEST(Sid, ConvertsBothWays) {
    // Revision 1, two subauthorities, the authority 5 in six bytes with the highest first, then 32
    // and 544 with the lowest first: 0x20 + 2 * 256 = 544.
    const std::vector<uint8_t> administrators = {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 2, 0, 0};
    EXPECT_EQ(SidFromText(u"S-1-5-32-544"), administrators);
    // The third text has an authority beyond 32 bits, which is written in hexadecimal.
    for (std::u16string_view text : {u"S-1-5-32-544", u"S-1-5-21-4294967295-0-3-1001", u"S-1-0x0100000000AB-7"}) {
        EXPECT_TRUE(SidToText(SidFromText(text).value()) == text);
    }
    // Two subauthorities need 8 + 2 * 4 = 16 bytes.
    EXPECT_FALSE(SidToText(std::span(administrators).first(15)));
}

TEST(Sid, RefusesOtherText) {
    // 4294967296 is one more than 32 bits hold, and the last text has 16 subauthorities where 15
    // are the most.
    for (const char* text : {"", "bogus", "S-1-5", "S-2-5-1", "S-1-5-", "S-1-5-1x", "S-1-5--1", "S-1-5-4294967296",
                             "S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16"}) {
        EXPECT_FALSE(SidFromText(qor::text::NarrowToWide(text))) << text;
    }
}

TEST(Unicode, EveryByteSequenceConverts) {
    // Bytes that are not valid UTF-8 each become the character of the same number. So C0 AF, an
    // overlong form of the slash, does not turn into a slash.
    const struct {
        std::string_view narrow;
        std::u16string_view wide;
    } cases[] = {{"a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", u"a\u00e9\u20ac\U0001f600"},
                 {{"a\0b", 3}, {u"a\0b", 3}},
                 {"\xe9/", u"\u00e9/"},
                 {"\xc0\xaf", u"\u00c0\u00af"},
                 {"\xe2\x82", u"\u00e2\u0082"},
                 {"\xed\xa0\x80", u"\u00ed\u00a0\u0080"},
                 {"\xf4\x90\x80\x80", u"\u00f4\u0090\u0080\u0080"}};
    for (const auto& [narrow, wide] : cases) EXPECT_TRUE(qor::text::NarrowToWide(narrow) == wide) << narrow;
    EXPECT_EQ(qor::text::WideToStdString(cases[0].wide), cases[0].narrow);
    // A lone surrogate is written as three bytes, which NarrowToWide would read back as three
    // characters.
    EXPECT_EQ(qor::text::WideToStdString(u"\xd800!"), "\xed\xa0\x80!");
}

TEST(Unicode, LowersCaseInAnyLocale) {
    // The digit, the Chinese character and the lone surrogate have no lower case and must stay as
    // they are.
    const std::u16string_view upper = u"AI\u00c9\u0416\u03a9z1\u4e2d\xd800",
                              lower = u"ai\u00e9\u0436\u03c9z1\u4e2d\xd800";
    for (size_t i = 0; i < upper.size(); ++i) EXPECT_EQ(int{ToLower(upper[i])}, int{lower[i]});
}

TEST(System, AnswersPlausibly) {
    EXPECT_NEAR((SystemTime() - UnixEpochTicks) / TicksPerSecond, std::time(nullptr), 60);
    EXPECT_GT(TickCount(), 0u);

    std::array<uint8_t, 16> first{}, second{};
    EXPECT_EQ(CreateGuid(first) | CreateGuid(second), error::None);
    EXPECT_NE(first, second);

    // The first path is relative, so the test has to run in the folder that holds CMakeLists.txt.
    // An absent file or an empty path is an answer, not an error.
    for (const auto& [path, expected] : {std::pair(u"CMakeLists.txt", true), {u"no/such/file", false}, {u"", false}}) {
        // Starts as the wrong answer, so a call that leaves it unset is noticed.
        bool exists = !expected;
        EXPECT_EQ(FileExists(path, exists), error::None);
        EXPECT_EQ(exists, expected);
    }
}

TEST(Files, PathsInAFolderAreAbsolute) {
    // A root that ends in a separator gets no second one. `C:system32` and `\Windows` depend on
    // the current folder or drive, so they give no path, as does a drive that is not a letter.
    const struct {
        std::u16string_view folder;
        std::optional<std::u16string_view> path;
    } cases[] = {{u"C:\\Windows\\system32", u"C:\\Windows\\system32\\rundll32.exe"},
                 {u"C:\\", u"C:\\rundll32.exe"},
                 {u"d:/sys/", u"d:/sys/rundll32.exe"},
                 {u"\\\\server\\share", u"\\\\server\\share\\rundll32.exe"},
                 {u"", std::nullopt},
                 {u"system32", std::nullopt},
                 {u"C:system32", std::nullopt},
                 {u"\\Windows", std::nullopt},
                 {u"1:\\Windows", std::nullopt}};
    for (const auto& [folder, path] : cases) {
        EXPECT_TRUE(PathInFolder(folder, u"rundll32.exe") == path) << testing::PrintToString(std::u16string(folder));
    }
}

TEST(Files, KnowWhereTheSystemsProgramsAre) {
    std::u16string folder;
#ifdef _WIN32
    ASSERT_EQ(SystemFolder(folder), error::None);
    const auto rundll32 = PathInFolder(folder, u"rundll32.exe");
    ASSERT_TRUE(rundll32) << qor::text::WideToStdString(folder);
    bool exists = false;
    EXPECT_EQ(FileExists(*rundll32, exists), error::None);
    EXPECT_TRUE(exists) << qor::text::WideToStdString(*rundll32);
#else
    EXPECT_EQ(SystemFolder(folder), error::NotSupported);
#endif
}

}  // namespace
}  // namespace platform
