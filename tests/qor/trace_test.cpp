/*
 * Puts a recording tracer between the trace statements and the host's tracer, then checks both the
 * calls that arrive and the text that is committed. A statement reserves a buffer, asks for a
 * larger one when the text outgrows it, and commits the length it used.
 */
#include "internal/helpers/service_locator/service_locator_socks.h"
#include "internal/helpers/text/identifiers.h"
#include "internal/helpers/tracer/tracer_socks.h"
#include "qor/trace.h"
#include "qor/types/vector.h"
#include "tests/support/host_test.h"

namespace qor {
namespace {

using testing::ElementsAre;
using enum TraceLevel;

/// Notes the calls that reach the host's tracer.
struct Traces : tests::HostTest, host::Service<ITracer> {
    Traces() {
        host.tracer.SetLevel(Progress);
        host.locator.Provide<ITracer>(*this);
    }

    ResultCode ReserveRecord(TraceLevel level, char** buffer, uint32_t size) override {
        calls.push_back("reserve " + std::to_string(static_cast<int>(level)) + " " + std::to_string(size));
        // Only requests to grow can be refused, so a record always gets past its first reservation
        // as far as this switch is concerned.
        return level == Grow && refusesGrowth ? result::OutOfMemory : host.tracer.ReserveRecord(level, buffer, size);
    }

    void CommitRecord(char* buffer, uint32_t length) override {
        calls.push_back("commit " + std::to_string(length));
        host.tracer.CommitRecord(buffer, length);
    }

    std::vector<std::string> calls;
    bool refusesGrowth = false;
};

TEST_F(Traces, AnUnwantedLevelEvaluatesNothing) {
    int evaluated = 0;
    // The tracer is asked and declines the level, so the operand is not evaluated; with a null
    // tracer not even a call is made.
    QOR_TRACE(this, Detail) << ++evaluated;
    QOR_TRACE(nullptr, Error) << ++evaluated;
    EXPECT_EQ(evaluated, 0);
    EXPECT_THAT(calls, ElementsAre("reserve 800 512"));
}

TEST_F(Traces, APrefixGetsRoomInFrontOfTheRecord) {
    const auto prefixed = wd::MakeServiceLocatorSocks(locator, wd::MakeTracerSocks(locator, "request_filter: "));
    const ObjectRootEx services(prefixed.get());
    QOR_TRACE(services.Tracer(), Progress) << std::string(600, 'x');
    // The prefix takes 16 characters and a tab, hence 512 + 17 = 529, 1024 + 17 = 1041 and 600 +
    // 17 = 617.
    EXPECT_THAT(calls, ElementsAre("reserve 700 529", "reserve 1000 1041", "commit 617"));

    // When growth fails, the record keeps its prefix but loses even the part that had fitted.
    refusesGrowth = true;
    QOR_TRACE(services.Tracer(), Progress) << "lost" << std::string(600, 'x');
    EXPECT_THAT(host.tracer.Texts(Progress),
                ElementsAre("request_filter: \t" + std::string(600, 'x'), "request_filter: \t"));
}

TEST_F(Traces, AHalfWrittenRecordIsCommitted) {
    const auto fail = []() -> int { throw std::runtime_error(""); };
    // The left operand is written before fail() runs, so "half" is in the buffer when the
    // exception passes.
    EXPECT_ANY_THROW(QOR_TRACE(this, Progress) << "half" << fail());
    EXPECT_THAT(host.tracer.Texts(Progress), ElementsAre("half"));
}

TEST_F(Traces, ValuesAreFormatted) {
    const auto guid = std::bit_cast<fc::GUID>(
        Hash16{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff});
    QOR_TRACE(this, Progress) << -5 << ' ' << true << uint8_t{7} << Detail << ' ' << INT64_MIN << ' '
                              << Formatted(-5, {.base = 16}) << ' ' << Formatted(255, Hex32) << ' ' << 255;
    // A width holds for the next value only, and the euro sign is padded as one character, not as
    // three bytes.
    QOR_TRACE(this, Progress) << FormatSpec{.width = 5, .adjustment = Adjustment::Left, .fill = '*'} << "ab"
                              << "c" << FormatSpec{.width = 3} << u"\u20ac" << static_cast<const char*>(nullptr);
    QOR_TRACE(this, Progress) << AsList(Vector<WString>{u"a", u"b"}) << AsList(Bytes());
    QOR_TRACE(this, Progress) << guid << wd::helpers::WriteHash16(guid.Bytes());
    EXPECT_THAT(
        host.tracer.Texts(Progress),
        ElementsAre("-5 17800 -9223372036854775808 fffffffb 0x000000ff 255", "ab***c  \xe2\x82\xac(null)",
                    " [ a , b ]  [  ] ", "{00112233-4455-6677-8899-AABBCCDDEEFF}00112233445566778899aabbccddeeff"));
}

}  // namespace
}  // namespace qor
