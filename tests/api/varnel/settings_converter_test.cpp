/*
 * Checks the conversion between the task's settings and the host's records in both directions, and
 * the reading of a scenario into settings. `FullSettings` gives its values serial numbers, so one
 * that is lost or lands in another's place breaks the comparison after a round trip. The fixture
 * keeps one record and one task through a test, and what an earlier call left in them is part of
 * what is tested.
 */
#include "api/task/settings_converter.h"
#include "host/desktop/catalogue.h"
#include "host/varnel/framework.h"
#include "host/varnel/settings.h"
#include "internal/helpers/user_info/principalid_converters.h"
#include "tests/support/host_test.h"

namespace wd::parental_control {
namespace {

using namespace testing;
using qor::datetime::DateTime;
using varnel::cVnParentalControlTaskSettings;
namespace result = qor::result;

constexpr auto MiaSid = u"S-1-5-21-1-2-3-1001";

/// Settings in which no two numbers are alike. Each flag is one bit of its own serial number, so that any two flags
/// differ for some `bit`.
class FullSettings {
public:
    explicit FullSettings(int bit) : bit_(bit) {}

    // Braced lists are evaluated from left to right, so a fresh object with the same `bit` gives
    // the same numbers each time.
    TaskSettings Make() {
        // The two users have SIDs of different lengths. Of the four additional blocks the outer
        // two are filled and the inner two stay at their defaults.
        return {Flag(),
                {Number(), Number(), Number(), Number()},
                Number(),
                {Number(), Number()},
                {Number(), Number()},
                Flag(),
                Flag(),
                {{helpers::StringToPrincipalId(MiaSid), User()}, {helpers::StringToPrincipalId(u"S-1-5-18"), User()}},
                {User(), {}, {}, User()}};
    }

private:
    // Flag 5 is 101 in binary and flag 6 is 110: bit 0 gives 1 and 0, bit 1 gives 0 and 1. A set
    // has 3 flags of its own and 47 for each of four users, 191 in all, so 8 bits tell them apart.
    bool Flag() { return ++flags_ >> bit_ & 1; }
    uint32_t Number() { return ++numbers_; }
    // Loses nothing while the numbers stay below 256: 9 and four times 54 make 225. With more
    // fields two bytes could become alike.
    uint8_t Byte() { return static_cast<uint8_t>(Number()); }
    // Has letters outside ASCII, so that a conversion by single bytes would spoil the text.
    qor::String Narrow() { return qor::String("ключ " + std::to_string(Number())); }
    qor::WString Wide() { return qor::text::NarrowToWide(Narrow()); }

    TaskWeekRestriction Week() {
        TaskWeekRestriction week;
        for (size_t day : {0, 6}) {
            week[day] = {Flag(), Number(), Flag(), {{Number(), Number(), Number()}}, Flag(), Number(), Number()};
        }
        return week;
    }

    TaskUserSettings User() {
        // Some values also probe limits. The application's id has a number above bit 31 and 7
        // below it, so a cut to 32 bits shows: number 1 gives 0x100000007. One keyword is empty,
        // and one name runs past the 256 bytes at which `ReadVarnelText` leaves its inline buffer.
        return {.isEnabled = Flag(),
                .applicationControlEnabled = Flag(),
                .applications = {{uint64_t{Number()} << 32 | 7, {Byte(), 2, 3}, Flag(), Week(), Flag()}},
                .applicationCategories = {{{Number(), 1, 2, {3, 4}}, Flag()}},
                .enableAgeRequirements = Flag(),
                .ageRequirements = Byte(),
                .enableBlockedContentCategories = Flag(),
                .blockedContentCategories = {Number(), Number()},
                .personalInfoControlEnabled = Flag(),
                .personalInfo = {{Wide(), Wide()}},
                .keywordControlEnabled = Flag(),
                .keywords = {{Flag(), Wide()}, {Flag(), u""}},
                .socialNetworkControlEnabled = Flag(),
                .blackListOfUsers = {{Number(), Narrow()}},
                .contactsCheckingMode = Flag(),
                .whiteListOfUsers = {{Number(), Narrow() + std::string(300, 'x')}},
                .forbidKeywords = Flag(),
                .forbidPersonalInfo = Flag(),
                .computerControl = {Flag(), Week(), Flag(), Flag(), DateTime(Number())},
                .webSiteControlEnabled = Flag(),
                .allowWhiteListOnly = Flag(),
                .urlRules = {{Flag(), Flag(), Wide(), Flag()}},
                .denyCategories = {Number()},
                .strictProhibitedCategories = {Number()},
                .webActivityEnabled = Flag(),
                .internetControlEnabled = Flag(),
                .internetSchedule = Week(),
                .safeSearchEnabled = Flag(),
                .searchActivityEnabled = Flag(),
                .fileDownloadControlEnabled = Flag(),
                .fileDownloadFormats = {{Flag(), Byte()}}};
    }

    int bit_;
    uint32_t flags_ = 0;
    uint32_t numbers_ = 0;
};

class SettingsConverter : public tests::HostTest {
protected:
    qor::objptr_t<ITaskVarnelSettingsConverter> Create() {
        return host.locator.Create<ITaskVarnelSettingsConverter>(class_id::TaskVarnelSettingsConverter);
    }

    qor::ResultCode ToTask() { return converter->ConvertToTaskSettings(&record, &task); }
    qor::ResultCode ToRecord(const TaskSettings& from) { return converter->ConvertToVarnelRecords(&from, &record); }
    void AddUser(std::u16string_view sid) { record.users.AppendDefault()->userId.Assign(sid); }

    host::VarnelFramework& framework = host.Get<host::VarnelFramework>();
    qor::objptr_t<ITaskVarnelSettingsConverter> converter = Create();
    cVnParentalControlTaskSettings record;
    TaskSettings task;
};

TEST_F(SettingsConverter, EveryFieldSurvivesBothWaysAndReplacesWhatWasThere) {
    // One pass for each bit of a flag's serial number, over the same record and task, so from the
    // second pass on a list that grew instead of being replaced would differ.
    for (int bit = 0; bit < 8; ++bit) {
        const TaskSettings settings = FullSettings(bit).Make();
        ASSERT_EQ(ToRecord(settings), result::Ok);
        ASSERT_EQ(ToTask(), result::Ok);
        EXPECT_TRUE(task == settings) << bit;
    }
}

TEST_F(SettingsConverter, LeavesTheHostsOwnBytesAlone) {
    const std::span<uint8_t> hostBytes[] = {record.hostHeader, record.hostFields1, record.hostFields2,
                                            record.hostFields3, record.hostFields4};
    for (const auto bytes : hostBytes) std::ranges::fill(bytes, 0xa5);
    auto& block = record.additionalUserSettings[0];
    auto& outage = block.computerControl.schedule.days[6].outage;
    block.header = block.webSiteControl.header = outage.header = 77;
    block.userId.Assign(u"the host's");

    ASSERT_EQ(ToRecord(FullSettings(0).Make()), result::Ok);
    for (const auto bytes : hostBytes) EXPECT_TRUE(std::ranges::all_of(bytes, Matches(0xa5)));
    EXPECT_THAT((std::array{block.header, block.webSiteControl.header, outage.header}), Each(77u));
    EXPECT_TRUE(block.userId.view() == u"the host's");
}

TEST_F(SettingsConverter, NarrowsWordsToFlagsAndBytes) {
    // A word of 2 reads as false, so 0 is what goes back. Of 0x101 only the low byte survives,
    // which is 1.
    record.useVerdictCache.word = 2;
    record.additionalUserSettings[0].applicationControl.ageRequirements = 0x101;
    ASSERT_EQ(ToTask(), result::Ok);
    EXPECT_FALSE(task.useVerdictCache);
    ASSERT_EQ(ToRecord(task), result::Ok);
    EXPECT_EQ(record.useVerdictCache.word, 0u);
    EXPECT_EQ(record.additionalUserSettings[0].applicationControl.ageRequirements, 1u);
}

TEST_F(SettingsConverter, ChangesTheScaleOfTimes) {
    // 0 and the largest value pass unchanged. Otherwise a tick is ten stored units, counted from
    // 5049112320000000000: 129 above it gives 12 ticks, the remainder of 9 is dropped, and 120
    // comes back. The last case divides evenly and returns as it was.
    const struct {
        uint64_t stored, ticks, storedAgain;
    } cases[] = {{0, 0, 0},
                 {UINT64_MAX, UINT64_MAX, UINT64_MAX},
                 {5049112320000000129, 12, 5049112320000000120},
                 {0x563aff9ba7211f00, DateTime::FromUnixSeconds(-1).Ticks(), 0x563aff9ba7211f00}};
    varnel::Uint64& count = record.additionalUserSettings[0].computerControl.timeStamp.count;
    for (const auto& [stored, ticks, storedAgain] : cases) {
        count = stored;
        ASSERT_EQ(ToTask(), result::Ok);
        EXPECT_EQ(task.additionalUserSettings[0].computerControl.timeStamp.Ticks(), ticks);
        ASSERT_EQ(ToRecord(task), result::Ok);
        EXPECT_EQ(uint64_t{count}, storedAgain);
    }
}

TEST_F(SettingsConverter, StopsAtAUserWhoseIdIsNoSid) {
    for (const auto* sid : {MiaSid, u"bogus", MiaSid}) AddUser(sid);
    EXPECT_LT(ToTask(), 0);
    // The user before the bad one has been converted and the one after it not reached. Stopping
    // the test here also guards the access to `users[0]` below.
    ASSERT_EQ(task.users.size(), 1u);
    EXPECT_THAT(Errors(), SizeIs(1));

    task.users[0].principalId = {1, 2, 3};
    EXPECT_LT(ToRecord(task), 0);
}

TEST_F(SettingsConverter, ReportsEveryAllocationThatFails) {
    const TaskSettings settings = FullSettings(0).Make();
    const auto roundTrip = [&] {
        // Dies with each call, so a half-filled record has to return its blocks before
        // `BlocksHeld` is asked.
        cVnParentalControlTaskSettings fresh;
        const qor::ResultCode answer = converter->ConvertToVarnelRecords(&settings, &fresh);
        return qor::Failed(answer) ? answer : converter->ConvertToTaskSettings(&fresh, &task);
    };
    ASSERT_EQ(roundTrip(), result::Ok);
    // The count is read once, after a round trip that succeeded, so it is the number of requests
    // such a trip makes. Each later trip has one of them fail, from the last down to the first.
    for (size_t request = framework.memory.Requests(); request > 0; --request) {
        framework.memory.FailRequest(request);
        ASSERT_EQ(roundTrip(), result::OutOfMemory) << request;
        ASSERT_EQ(framework.memory.BlocksHeld(), 0u) << request;
    }
}

TEST_F(SettingsConverter, CannotBeMadeWithoutTheRoot) {
    framework.FailWith(result::AccessDenied);
    EXPECT_EQ(tests::ResultOf([&] { Create(); }), result::AccessDenied);
    EXPECT_EQ(ToRecord(FullSettings(0).Make()), result::Ok) << "the root that was set stays";
}

TEST_F(SettingsConverter, CarriesAScenariosSettings) {
    const auto scenario = host::Field::Parse(R"({
        "settings": {"ratingSystem": "PEGI", "applicationWarnings": {"final": 30}},
        "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001",
            "computer": {"allowed": "08:00-20:00:30", "dayLimit": 60, "weekend": {"dayLimit": 90},
                         "sunday": {"break": {"every": 18, "for": 6}}},
            "applications": {"blackList": "poker", "askToBlock": true},
            "webSites": {"enabled": false, "blackList": ["casino.example"]},
            "personalInfo": {"data": {"home": "12 Elm Street"}},
            "safeSearch": true}}})");
    const host::Application& poker = host.Get<host::Catalogue>().GetApplication("poker");
    // The site rule is expected although the scenario switches web site control off: a disabled
    // control keeps its list.
    TaskUserSettings mia{.applicationControlEnabled = true,
                         .applications = {{poker.id, poker.hash, true, {}, true}},
                         .personalInfoControlEnabled = true,
                         .personalInfo = {{.keyWord = u"12 Elm Street", .alias = u"home"}},
                         .computerControl = {.isEnabled = true},
                         .urlRules = {{true, true, u"casino.example", true}},
                         .safeSearchEnabled = true};
    // 08:00 is 28800 seconds and 20:00:30 is 72030. Each day starts with a limit of 60; the
    // weekend, days 5 and 6, then gets 90, and Sunday, day 6, also its break of 18 and 6.
    mia.computerControl.schedule.fill({true, 60, true, {{1, 28800, 72030}}});
    mia.computerControl.schedule[5].dayLimitInSeconds = 90;
    mia.computerControl.schedule[6] = {true, 90, true, {{1, 28800, 72030}}, true, 18, 6};
    // The scenario gives just the final warning, 30, so the 600 before it is a default.
    const TaskSettings expected{.isEnabled = true,
                                .ratingSystem = 2,
                                .applicationUsagePeriods = {600, 30},
                                .users = {{helpers::StringToPrincipalId(MiaSid), mia}}};

    EXPECT_TRUE(host::ConvertSettings(host, scenario) == expected);
    // Asked after the conversion, which has to have read the whole scenario by then.
    EXPECT_NO_THROW(scenario.CheckAllRead());
}

}  // namespace
}  // namespace wd::parental_control
