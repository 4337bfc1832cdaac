#include "facade_desktop/parental_control_task/computer_control/settings_converter.h"
#include "facade_desktop/parental_control_task/context/context_converters/computer_control.h"
#include "facade_desktop/parental_control_task/services/time_provider_product.h"
#include "internal/helpers/user_info/principalid_converters.h"
#include "tests/support/host_test.h"

namespace wd::parental_control {
namespace {

using namespace std::chrono_literals;
using namespace ComputerControl;
using testing::ElementsAre;

TEST(ComputerControlSettings, BeginTheWeekOnSundayAndLeaveForbiddenPeriodsOut) {
    TaskUserSettings mia{.computerControl = {.isEnabled = true, .askToBlock = true}};
    mia.computerControl.schedule[0] = {.useDayLimit = true, .dayLimitInSeconds = 11};
    mia.computerControl.schedule[6] = {
        .usePeriods = true,
        .periods = {{DayTimeRange::Allowed, 1, 2}, {DayTimeRange::Forbidden, 3, 4}, {0, 5, 6}},
        .useOutage = true,
        .outageRegularityInSeconds = 12,
        .outageDurationInSeconds = 13};
    TaskSettings settings{.users = {{helpers::StringToPrincipalId(u"S-1-5-1"), {}},
                                    {helpers::StringToPrincipalId(u"S-1-5-1"), mia},
                                    {helpers::StringToPrincipalId(u"S-1-5-2"),
                                     {.isEnabled = false, .computerControl = {.isEnabled = true}}}}};

    CUserControlSettings expected{.bIsEnabled = true, .m_askToBlock = true};
    expected.scheduleSettings[0] = {false, 0, true, 12, 13, true, {{1, 2}, {5, 6}}};
    expected.scheduleSettings[1] = {true, 11};
    EXPECT_EQ(computer_control::ConvertSettings(settings), (UserSettingsMap{{"S-1-5-1", expected}, {"S-1-5-2", {}}}));

    settings.users.push_back({{1, 2, 3}, {}});
    EXPECT_THROW(computer_control::ConvertSettings(settings), qor::Exception);
}

TEST(ComputerControlContext, IsConvertedByUser) {
    TaskContext context{.computerControlContext = {{u"b", 1, 2, 3}, {u"a", 4, 5, 6}, {u"b", 7, 8, 9}}};
    EXPECT_EQ(context_converters::ToComputerControlContext(context),
              (UserContextMap{{"a", {4, 6, 5}}, {"b", {7, 9, 8}}}));

    context_converters::FromComputerControlContext({{"b", {10, 12, 11}}, {"c", {13, 15, 14}}}, context);
    EXPECT_EQ(context.computerControlContext,
              (qor::Vector<ComputerControlUserContext>{
                  {u"b", 10, 11, 12}, {u"a", 4, 5, 6}, {u"b", 7, 8, 9}, {u"c", 13, 14, 15}}));
}

using ProductTime = tests::HostTest;

TEST_F(ProductTime, BreaksTheCorrectedTimeDown) {
    TimeProviderProduct provider(locator);
    const auto partsOf = [&](int32_t time) {
        std::tm t;
        provider.GetLocalTime(t, time);
        return std::array{t.tm_sec,  t.tm_min,  t.tm_hour, t.tm_mday, t.tm_mon,
                          t.tm_year, t.tm_wday, t.tm_yday, t.tm_isdst};
    };
    EXPECT_THAT(partsOf(0), ElementsAre(0, 0, 0, 1, 0, 70, 4, 0, 0));
    EXPECT_THAT(partsOf(-1), ElementsAre(59, 59, 23, 31, 11, 69, 3, 364, 0));
    EXPECT_THAT(partsOf(1'709'251'200), ElementsAre(0, 0, 0, 1, 2, 124, 5, 60, 0));
    EXPECT_THAT(partsOf(1'677'628'800), ElementsAre(0, 0, 0, 1, 2, 123, 3, 59, 0));

    host.clock.corrector.offset = 1h;
    EXPECT_THAT(partsOf(0), ElementsAre(0, 0, 1, 1, 0, 70, 4, 0, 0));

    host.clock.Set(qor::datetime::DateTime::FromUnixSeconds(1) + 999ms);
    EXPECT_EQ(provider.GetCurrentTime(), 1);
}

}  // namespace
}  // namespace wd::parental_control
