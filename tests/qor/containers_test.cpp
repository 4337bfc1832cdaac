/*
 * Checks the strings, vectors, variants, described records and memory stream of qor against
 * worked-out results and, for string edits, against std::string. Many tests hand their objects an
 * allocator of the fixture's host, which counts requests and blocks held and can fail a chosen
 * request, so that ownership shows as numbers. Those counts include the locals still alive at that
 * point. The record tests reach fields through a static descriptor instead of by name, and the
 * same descriptor lets a holder copy a record.
 */
#include <cstring>
#include <random>

#include "api/module_version_number.h"
#include "qor/memory_io/memory_io.h"
#include "qor/serialization/describe.h"
#include "qor/types/variant.h"
#include "tests/support/host_test.h"

namespace qor {
namespace {

using Containers = tests::HostTest;
using tests::ResultOf;

// Fifteen bytes, or seven 16-bit units, make 16 bytes with the terminator, and that much lies
// inside the object. Copying and swapping such strings must not ask for memory either.
TEST_F(Containers, ShortStringsNeverAllocate) {
    String narrow("123456789012345", &host.allocator);
    WString wide(u"1234567", &host.allocator);
    WString moved = WString(wide);
    moved.swap(wide);
    EXPECT_EQ(host.allocator.Requests(), 0u);

    // The eighth unit no longer fits inline, so the capacity doubles from 7 to 14 in a single
    // block.
    wide.push_back(u'8');
    EXPECT_EQ(wide.capacity(), 14u);
    EXPECT_EQ(host.allocator.BlocksHeld(), 1u);
}

TEST_F(Containers, StringEditsAgreeWithTheStandardString) {
    std::mt19937 random(1);
    // The limit itself can come up, so a position may equal the length, which is still valid. The
    // fixed seed makes a failing round repeat.
    const auto upTo = [&](size_t limit) { return random() % (limit + 1); };
    String ours("", &host.allocator);
    std::string model;
    for (int round = 0; round < 5000; ++round) {
        // The text is a piece of the string itself as often as not.
        const std::string other(upTo(24), static_cast<char>('a' + upTo(25)));
        const std::string_view text = upTo(1) ? ours.view().substr(upTo(ours.size()), upTo(40)) : other;
        // Copied before the edit, which may move or overwrite the characters that `text` views;
        // the model needs them as they were.
        const std::string copy(text);
        const size_t pos = upTo(model.size()), count = upTo(30);
        switch (upTo(5)) {
            case 0: ours.append(text), model.append(copy); break;
            case 1: ours.insert(pos, text), model.insert(pos, copy); break;
            case 2: ours.replace(pos, count, text), model.replace(pos, count, copy); break;
            case 3: ours.erase(pos, count), model.erase(pos, count); break;
            case 4: ours.resize(count, '.'), model.resize(count, '.'); break;
            default: ours = String(text, &host.allocator), model = copy;
        }
        // The texts hold only letters and dots, never a zero, so comparing up to the terminator
        // compares them whole.
        ASSERT_STREQ(ours.c_str(), model.c_str());
    }
    EXPECT_THROW(ours.erase(ours.size() + 1), std::out_of_range);
    EXPECT_THROW(ours.reserve_extra(UINT32_MAX), std::length_error);
}

TEST_F(Containers, ACopyTakesTheAllocatorOfItsSource) {
    const String text("longer than the inline buffer", &host.allocator);
    String target = "another text on the process heap";
    target = text;
    EXPECT_EQ(target.get_allocator(), &host.allocator);

    // Both sides now have the same allocator and the short text fits, so the assignment keeps the
    // buffer instead of going back to inline storage.
    const char* buffer = target.data();
    const String shorter("short", &host.allocator);
    target = shorter;
    EXPECT_EQ(target.data(), buffer);
}

// As a signed byte 0xe9 is -23 and sorts before 'a', which is 97; std::string would put it after.
// Wide units compare unsigned.
TEST(String, NarrowTextOrdersAsSignedBytes) {
    EXPECT_LT(String("\xe9"), String("a"));
    EXPECT_LT(String("a"), String("ab"));
    EXPECT_GT(WString(u"\xe900"), WString(u"a"));
}

TEST_F(Containers, AVectorGrowsByItsSize) {
    // Three elements double to 6, which is enough for 4; 8 is more than the double, so the
    // capacity is exactly 8.
    for (const auto& [extra, capacity] : {std::pair(1u, 6u), {5u, 8u}}) {
        Vector<uint32_t> values{1, 2, 3};
        values.resize(3 + extra);
        EXPECT_EQ(values.capacity(), capacity);
    }
    // Doubling 0x9000'0000 would overflow 32 bits, so growth stops at the maximum size. Below,
    // 0x4000'0000 elements of four bytes are 2^32 bytes, one more than a 32-bit size can hold.
    static_assert(detail::GrownCapacity(0x9000'0000, 0x9000'0001, String::max_size()) == 0xffff'fffe);
    EXPECT_THROW(Vector<uint32_t>().reserve(0x4000'0000), std::length_error);
}

// With L for the long text, the steps give L b L, then L b L b L, then b L b L. The arguments lie
// in the vector itself, so they must be read before its storage is moved or released.
TEST_F(Containers, AVectorCanBeFedItsOwnElements) {
    Vector<String> texts{"a text that lies on the heap", "b"};
    texts.push_back(texts.front());
    texts.insert(texts.begin() + 1, texts.begin() + 1, texts.end());
    texts.erase(texts.begin());
    EXPECT_THAT(texts, testing::ElementsAre("b", texts[1], "b", "a text that lies on the heap"));
}

TEST_F(Containers, AFailedAllocationChangesNothing) {
    Vector<String> texts(&host.allocator);
    texts.emplace_back("a text in the host's memory", &host.allocator);
    // Growing the array and copying the long text take a request each; whichever fails, the vector
    // keeps its one element.
    for (size_t failing : {1, 2}) {
        host.allocator.FailRequest(failing);
        EXPECT_EQ(ResultOf([&] { texts.push_back(texts[0]); }), result::OutOfMemory);
        EXPECT_THAT(texts, testing::ElementsAre("a text in the host's memory"));
    }
}

TEST_F(Containers, AVariantReleasesWhatItHeldOnce) {
    types::variant_t value(WString(u"a text in the host's memory", &host.allocator));
    types::variant_t copy = value;
    EXPECT_EQ(*copy.get_if<WString>(), u"a text in the host's memory");
    EXPECT_EQ(host.allocator.BlocksHeld(), 2u);

    value.Clear();
    value.Clear();
    EXPECT_EQ(value.type(), types::vtEmpty);
    copy = types::variant_t(uint32_t{7});
    EXPECT_EQ(*copy.get_if<uint32_t>(), 7u);
    EXPECT_EQ(copy.get_if<WString>(), nullptr);
    EXPECT_EQ(host.allocator.BlocksHeld(), 0u);

    // The variant is empty by now, so overwriting its tag loses no memory. A copy of a variant
    // with an unknown tag comes out empty.
    const uint32_t unknownTag = 0x99;
    std::memcpy(static_cast<void*>(&value), &unknownTag, sizeof unknownTag);
    EXPECT_EQ(types::variant_t(value).type(), types::vtEmpty);
}

using tralm::stat::dnt::ModuleVersionNumber;

struct Report {
    static constexpr uint32_t serTypeId = 0x1234;
    static const SerObjDescriptor descriptor;

    String text;
    Vector<uint32_t> numbers;
    ModuleVersionNumber version;
};

// The empty last entry ends the table; its flags read 0xffffffff.
constexpr SerFieldDescriptor ReportFields[] = {
    QOR_SER_FIELD(Report, text), QOR_SER_FIELD(Report, numbers), QOR_SER_FIELD(Report, version), {}};
constinit const SerObjDescriptor Report::descriptor = DescribeRecord<Report>("Report", ReportFields);

TEST_F(Containers, ARecordCanBeWalkedThroughItsDescriptor) {
    Report report{.numbers = {5, 6}};
    const auto& [text, numbers, version, end] = ReportFields;
    EXPECT_EQ(std::tuple(text.type, numbers.type, numbers.flags, version.type, version.flags, version.size, end.flags),
              std::tuple(0x21u, 0x12u, 0x2000u, 0x71843571u, 0x20010000u, 0u, 0xffffffffu));
    const SerObjDescriptor& nested = **static_cast<const SerObjTypeRef*>(version.helper)->descriptor;
    EXPECT_STREQ(nested.fields[3].name, "build");

    const auto& vector = *static_cast<const SerVectorHelper*>(numbers.helper);
    void* const field = reinterpret_cast<char*>(&report) + numbers.offset;
    void* element = nullptr;
    // Starts out non-null to show that the failed query for plain numbers clears it.
    const SerObjDescriptor* elementType = &nested;
    EXPECT_EQ(vector.GetElement(field, 2, &element), result::InvalidArgument);
    EXPECT_EQ(vector.Resize(field, 3) | vector.GetElement(field, 2, &element), result::Ok);
    EXPECT_EQ(element, &report.numbers[2]);
    EXPECT_EQ(vector.GetElementDescriptor(&elementType), result::NotFound);
    EXPECT_EQ(elementType, nullptr);
}

TEST_F(Containers, AHolderOwnsACopyOrStaysAsItWas) {
    const Report report{.text = String("a text in the host's memory", &host.allocator)};
    SerObjHolder holder;
    holder.Reset(&report, &Report::descriptor, &host.allocator);
    const void* held = holder.object();
    for (size_t failing : {1, 2}) {  // the record's own memory, then its text's
        host.allocator.FailRequest(failing);
        EXPECT_THROW(holder.Reset(&report, &Report::descriptor, &host.allocator), std::bad_alloc);
    }
    EXPECT_EQ(holder.object(), held);

    types::variant_t value{SerObjValue(holder)};
    EXPECT_EQ(static_cast<const Report*>(value.get_if<SerObjValue>()->object())->text, report.text);
    value.Assign(SerObjValue());
    // One block is the text of `report`, two are the holder's record and its text; the variant has
    // none left.
    EXPECT_EQ(host.allocator.BlocksHeld(), 3u);
}

// Seeking two past the end and writing there fills the gap with zeros: 3 + 2 + 1 = 6 bytes. A seek
// to before the start stops at 0, and a size of 2^32 is refused.
TEST(MemoryIO, GrowsAsItIsWritten) {
    const auto stream = CreateSimpleObject<memory_io::MemoryIO>();
    uint32_t count = 0;
    uint64_t position = 9;
    stream->Write("abc", 3, &count);
    stream->Seek(IIO::Origin::End, 2, nullptr);
    stream->Write("z", 1, &count);
    EXPECT_EQ(stream->Contents(), std::string_view("abc\0\0z", 6));

    char read[8] = {};
    stream->Seek(IIO::Origin::Current, -50, &position);
    EXPECT_EQ(position, 0u);
    stream->Read(read, sizeof read, &count);
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(stream->SetSize(0x1'0000'0000), result::OutOfMemory);
}

}  // namespace
}  // namespace qor
