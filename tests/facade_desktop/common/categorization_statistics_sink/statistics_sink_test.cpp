#include "facade_desktop/common/categorization_statistics_sink/categorization_statistics_sink_impl.h"
#include "host/web_sites/statistics_sender.h"
#include "tests/support/host_test.h"

namespace tests {
namespace {

using namespace wd::categorization::categorization_statistics_sink;
using namespace webnetstat;
using testing::ElementsAre;
using testing::EndsWith;
using testing::Field;
using testing::IsEmpty;

struct StatisticsSink : HostTest {
    StatisticsSink() { qor::CheckResult(CreateCategorizationStatisticsSink(locator, &sender, sink.put())); }

    qor::ResultCode Publish() { return qor::query_interface_cast<IStatisticsPublisher>(sink)->PublishStatistics(); }
    static auto RecordOf(const char* url) { return Field(&WebNetStatUrlFltStat::url, url); }

    host::StatisticsSender& sender = host.Get<host::StatisticsSender>();
    qor::objptr_t<wd::categorizer::ICategorizationEvents2> sink;
};

TEST_F(StatisticsSink, TheLeastCertainCategoryGivesTheReason) {
    const struct {
        wd::categorizer::CategorizationEntries categories;
        uint8_t reason;
    } cases[] = {{{}, 4}, {{{5, 1}, {6, 3}}, 4}, {{{5, 1}, {6, 2}}, 5}, {{{5, 2}, {6, 0}}, 0}};

    for (const auto& [categories, reason] : cases) {
        sink->VerdictProvided({u"http://a.test/", {}, categories});
        EXPECT_EQ(Publish(), qor::result::Ok);
        EXPECT_THAT(sender.Take(), ElementsAre(Field(&WebNetStatUrlFltStat::reason, reason)));
    }
    EXPECT_THAT(Errors(), ElementsAre(EndsWith("::ConvertVerdictReason category = 6, reason = NoReason")));
}

TEST_F(StatisticsSink, WhiteListedVerdictsAreNotSent) {
    EXPECT_EQ(sink->VerdictProvided({u"http://a.test/", {1}, {{5, 1}}}), qor::result::Ok);
    EXPECT_EQ(Publish(), qor::result::Ok);
    EXPECT_THAT(sender.Take(), IsEmpty());
}

TEST_F(StatisticsSink, ARefusedRecordWaitsForTheNextPublication) {
    for (const char16_t* url : {u"one", u"two", u"three"}) sink->VerdictProvided({url, {}, {}});
    sender.refusedUrl = "two";
    EXPECT_EQ(Publish(), qor::result::False);
    EXPECT_THAT(sender.Take(), ElementsAre(RecordOf("one"), RecordOf("three")));
    EXPECT_THAT(Errors(), ElementsAre(EndsWith(" Failed to send item with index = 1, result = -2147483579"),
                                      EndsWith(" not all items were published: 2 of 3 sent")));

    sender.refusedUrl.reset();
    EXPECT_EQ(Publish(), qor::result::Ok);
    EXPECT_THAT(sender.Take(), ElementsAre(RecordOf("two")));
}

TEST_F(StatisticsSink, CreationChecksItsArguments) {
    wd::categorizer::ICategorizationEvents2* out = nullptr;
    EXPECT_EQ(CreateCategorizationStatisticsSink(nullptr, &sender, &out), qor::result::UnspecifiedError);
    EXPECT_EQ(CreateCategorizationStatisticsSink(locator, nullptr, &out), qor::result::UnknownException);
}

std::string Describe(const qor::SerObjDescriptor& record) {
    std::ostringstream text;
    text << std::hex << record.typeId << ' ' << record.name;
    for (const auto* field = record.fields; field->name; ++field) {
        text << ' ' << field->name << ':' << field->type << (field->flags == qor::ser_flags::Vector ? "[]" : "");
    }
    return text.str();
}

TEST(StatisticsRecords, DescribeThemselvesAsTheProductKnowsThem) {
    const std::pair<const qor::SerObjDescriptor&, const char*> cases[] = {
        {WebNetStatUrlFltStat::descriptor,
         "c460a3e6 WebNetStatUrlFltStat componentId:12 typeId:12 url:21 reason:f reasonInfo:12 version:11 hostIp:21 "
         "referer:21 categories:12[]"},
        {WebNetStatURLInfo2::descriptor,
         "446a60fb WebNetStatURLInfo url:21 rate:c23c8f41 category:78ef35f2 treats:7f64ceea"},
        {WebNetStatRating::descriptor, "c23c8f41 WebNetStatRating color:12"},
        {WebNetStatCategory2::descriptor, "78ef35f2 WebNetStatCategory categories:12[]"},
        {WebNetStatTreats::descriptor, "7f64ceea WebNetStatTreats isMalware:26 isPhishing:26"},
        {WebNetStatRequestBase::descriptor, "7d8e94db WebNetStatRequestBase profileId:f"},
        {WebNetStatBlackWhiteURLBase::descriptor, "37cdc389 WebNetStatBlackWhiteURLBase url:21 domain:26 referer:21"},
        {WebNetStatContext::descriptor, "36fc0035 WebNetStatContext context:13"},
        {ApplicationInfo::descriptor, "35ea5d23 ApplicationInfo fileHash:f[] fileSize:13 fileName:40"},
    };
    for (const auto& [descriptor, expected] : cases) EXPECT_EQ(Describe(descriptor), expected);
}

}  // namespace
}  // namespace tests
