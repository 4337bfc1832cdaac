/*
 * Checks the records, strings, vectors and buffers shared with the host's framework, down to the
 * slots of their operation tables. The tests run against a simulated framework whose allocator
 * counts requests and blocks and can be told to fail the n-th request from now, once. The fixture
 * demands at the end that no block is held, so a failure test checks both the answer and that
 * nothing leaks.
 */
#include "api/varnel/application_records.h"
#include "api/varnel/buffer.h"
#include "api/varnel/task_records.h"
#include "host/varnel/framework.h"
#include "tests/support/host_test.h"

namespace varnel {
namespace {

using namespace testing;
using wd::parental_control::ReadVarnelText;
namespace result = qor::result;

class Varnel : public tests::HostTest {
protected:
    // Runs after the records of the test body are destroyed, so a block still held here has
    // leaked.
    ~Varnel() override { EXPECT_EQ(memory.BlocksHeld(), 0u); }

    static cVnKeywordControlUserSettings KeyWords(std::initializer_list<std::u16string_view> words) {
        cVnKeywordControlUserSettings record;
        for (const auto word : words) record.keywords.AppendDefault()->keyWord.Assign(word);
        return record;
    }

    static std::vector<qor::String> WordsOf(const cVnKeywordControlUserSettings& record) {
        std::vector<qor::String> words;
        for (const auto& entry : record.keywords) words.push_back(ReadVarnelText(entry.keyWord));
        return words;
    }

    host::VarnelFramework& framework = host.Get<host::VarnelFramework>();
    host::Allocator& memory = framework.memory;
};

/// Calls through the table of operations, as the product does.
template <class Result, class... Args>
Result CallSlot(void* object, size_t slot, Args... args) {
#ifdef _WIN32
    using Operation = Result(__attribute__((thiscall))*)(void*, Args...);
#else
    using Operation = Result (*)(void*, Args...);
#endif
    // The first word of the object points to its table, and the object itself goes in as the first
    // argument.
    return reinterpret_cast<Operation>((*static_cast<void***>(object))[slot])(object, args...);
}

TEST_F(Varnel, OperationsStandInTheirSlots) {
    // `CallSlot` loads a whole pointer from the start of the record, so the record must be aligned
    // for one.
    alignas(void*) cVnUrlRule rule;
    EXPECT_EQ(CallSlot<SerId>(&rule, 0), 0x035d8533u);
    EXPECT_TRUE(CallSlot<bool>(&rule, 1, 0xffffffff));
    EXPECT_FALSE(CallSlot<bool>(&rule, 1, 0x8f038047));
    EXPECT_EQ(CallSlot<uint32_t>(&rule, 4), sizeof(rule));
    EXPECT_EQ(CallSlot<ResultCode>(&rule, 7), result::NotFound) << "reset, without a descriptor";
}

TEST_F(Varnel, AssignCopiesFieldsOfItsOwnKindAndNoHeaders) {
    auto source = KeyWords({u"a", u"b"}), target = KeyWords({u"x", u"y", u"z"});
    const size_t capacity = target.keywords.capacity();
    // An untouched header is 1, so a 5 in the target would betray a copied header.
    source.header = source.keywords[0].header = 5;
    EXPECT_EQ(target.assign(cVnUrlRule(), false, false), ResultCode(0x8000005d));
    EXPECT_EQ(target.assign(cVnUrlRule(), true, false), ResultCode(0x800000c0));
    // The third argument makes it a trial: the kinds agree, so the answer is Ok, yet the words
    // stay.
    EXPECT_EQ(target.assign(source, true, true), result::Ok);
    EXPECT_THAT(WordsOf(target), ElementsAre("x", "y", "z"));

    EXPECT_EQ(source.copyTo(target, true), result::Ok);
    EXPECT_EQ(target.assign(target, true, false), result::Ok);
    EXPECT_THAT(WordsOf(target), ElementsAre("a", "b"));
    EXPECT_EQ(target.keywords.capacity(), capacity);
    EXPECT_THAT((std::array{target.header, target.keywords[0].header, decltype(source)(source).header}), Each(1u));
}

TEST_F(Varnel, AssignReportsWhatItCouldNotCopy) {
    const auto source = KeyWords({u"a", u"b", u"c"});
    // Fails each of the first four requests in turn; whichever part of the copy made it has to
    // report it.
    for (size_t request = 1; request <= 4; ++request) {
        cVnKeywordControlUserSettings target;
        memory.FailRequest(request);
        EXPECT_EQ(target.assign(source, false, false), result::OutOfMemory) << request;
    }
}

TEST_F(Varnel, ResetHandsTheRecordToItsDescriptorWithoutItsHeader) {
    struct : IFieldHandler {
        ResultCode ReleaseFields(cSerializable* record) override { return Note("release ", *record); }
        ResultCode InitFields(cSerializable* record, uint32_t) override { return Note("init ", *record); }
        ResultCode Note(const char* call, const cSerializable& record) {
            calls.push_back(call + std::to_string(record.header));
            return static_cast<ResultCode>(calls.size());
        }
        std::vector<std::string> calls;
    } handler;
    framework.descriptors[cVnUrlRule::serId].fieldHandler = &handler;
    cVnUrlRule rule;
    rule.header = 9;
    // The handler numbers its answers, so 2 comes from the second call, and the positive 1 of the
    // release did not stop the initialising. Both calls see a header of 0, and the 9 is back
    // afterwards.
    EXPECT_EQ(rule.reset(), 2);
    EXPECT_THAT(handler.calls, ElementsAre("release 0", "init 0"));
    EXPECT_EQ(rule.header, 9u);
}

TEST_F(Varnel, AStringGrowsByHalfAndSurvivesAFailure) {
    VarnelString text;
    EXPECT_EQ(text.Assign(u"four"), result::Ok);
    EXPECT_EQ(text.capacity(), 4u);
    memory.FailRequest(1);
    EXPECT_EQ(text.Assign(u"longer"), result::OutOfMemory);
    EXPECT_EQ(text.Reserve(11), result::Ok);
    // 11 and half of it, rounded down, is 16; the first text got exactly the 4 it needed.
    EXPECT_EQ(text.capacity(), 16u);
    EXPECT_EQ(qor::WString(text.c_str()), u"four");
    EXPECT_EQ(text.SetText(nullptr, CodePage::Utf16), result::Ok);
    EXPECT_EQ(qor::WString(text.c_str()), u"");

    SetRoot(nullptr);
    EXPECT_EQ(VarnelString().Reserve(1), result::NotInitialized);
    VarnelRoot* root = nullptr;
    framework.GetRoot(&root);
    // Put back before `text` is destroyed, so that whatever block it holds can be returned.
    SetRoot(root);
}

TEST_F(Varnel, AVectorKeepsItsElementsWhenItCannotGrowAndErasesInclusively) {
    auto record = KeyWords({u"a", u"b", u"c", u"d", u"e", u"f"});
    // The vector must be full, or the next append would need no memory and the armed failure would
    // wait for a later request.
    ASSERT_EQ(record.keywords.capacity(), 6u);
    memory.FailRequest(1);
    EXPECT_EQ(record.keywords.AppendDefault(), nullptr);
    // Both ends are inclusive and the last is cut to the size: of six elements, 4 to 10 removes 4
    // and 5, then 1 to 1 removes `b`. A start past the end or a reversed range removes nothing.
    EXPECT_EQ(record.keywords.Erase(6, 9), 0u);
    EXPECT_EQ(record.keywords.Erase(3, 2), 0u);
    EXPECT_EQ(record.keywords.Erase(4, 10), 2u);
    EXPECT_EQ(record.keywords.Erase(1, 1), 1u);
    EXPECT_THAT(WordsOf(record), ElementsAre("a", "c", "d"));
}

TEST_F(Varnel, ANewApplicationAllowsEveryDayWhole) {
    const cAppControlAppSettings application;
    for (const cDayTimeSpace& day : application.schedule.days) {
        ASSERT_EQ(day.periods.size(), 1u);
        EXPECT_THAT((std::array{day.periods[0].type, day.periods[0].from, day.periods[0].to}),
                    ElementsAre(1, 0, 86400));
    }
    cVector<cAppControlAppSettings> applications;
    memory.FailRequest(4);
    EXPECT_EQ(applications.AppendDefault(), nullptr) << "a day without its period";
}

TEST_F(Varnel, TextLeavesTheInlineBufferAt256Bytes) {
    for (const size_t length : {0, 255, 256}) {
        VarnelString text;
        text.Assign(std::u16string(length, u'x'));
        // Counted after the assignment, so only the reading is measured: `length / 256` is 0, 0
        // and 1.
        const size_t before = memory.Requests();
        EXPECT_EQ(ReadVarnelText(text), std::string(length, 'x'));
        EXPECT_EQ(memory.Requests() - before, length / 256);
    }
}

TEST_F(Varnel, ABufferKeepsItsBytesWhereverTheyMove) {
    cCharBuff<256> buffer;
    // Asks for `data()` anew each time, since the bytes move between the inline buffer and blocks.
    const auto text = [&] { return std::string_view(static_cast<char*>(buffer.data()), 3); };
    std::copy_n("abc", 3, static_cast<char*>(buffer.resize(3, false)));
    buffer.reallocate(100, true);
    EXPECT_EQ(memory.BlocksHeld(), 0u);
    buffer.resize(300, true);
    buffer.resize(3, true);
    // Trims the block to the size, 3; the inline buffer would show 256.
    buffer.reallocate(cMemChunk::CurrentSize, true);
    EXPECT_EQ(buffer.capacity(), 3u);
    EXPECT_EQ(text(), "abc");

    memory.FailRequest(1);
    // A failed growth gives up the old bytes too, even when asked to keep them.
    EXPECT_EQ(buffer.resize(400, true), nullptr);
    EXPECT_EQ(buffer.capacity(), 0u);
    buffer.resize(400, false);
    EXPECT_EQ(buffer.reallocate(0, false), nullptr);
    EXPECT_EQ(buffer.capacity(), 256u);
}

}  // namespace
}  // namespace varnel
