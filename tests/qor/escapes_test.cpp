/*
 * Pins down two spellings of percent-escaped text, the one that DecodeUnreserved gives and the one
 * that EscapeAsSent gives. A table fixes exact results, and random texts show that applying either
 * function again changes nothing.
 */
#include <random>

#include <gtest/gtest.h>

#include "qor/network/escapes.h"

namespace qor::network {
namespace {

// Decoding is a single pass: in "%%36%31" the first percent sign starts no escape and becomes %25,
// the rest becomes 61, and the resulting %2561 is not decoded further.
TEST(Escapes, AreWrittenInOneFormWhateverTheirSpelling) {
    const struct {
        std::string_view text, decoded, sent;
    } cases[] = {
        {"s%65arch%7E%2d%5F%2E", "search~-_.", "search~-_."},
        {"%2f%3a%c3%ab%2F", "%2F%3A%C3%AB%2F", "%2F%3A%C3%AB%2F"},
        {"50%", "50%25", "50%25"},
        {"%4%zz%", "%254%25zz%25", "%254%25zz%25"},
        {"%%36%31", "%2561", "%2561"},
        {"%2561", "%2561", "%2561"},
        {"a b\t\"'<>#\x7f\xc3\xab+&=", "a b\t\"'<>#\x7f\xc3\xab+&=", "a%20b%09%22%27%3C%3E%23%7F%C3%AB+&="},
    };
    for (const auto& [text, decoded, sent] : cases) {
        EXPECT_EQ(DecodeUnreserved(text), decoded) << text;
        EXPECT_EQ(EscapeAsSent(text, QueryEscapes), sent) << text;
    }
}

/// Each form is its own form again, so that what is compared in it never changes when it is compared once more.
TEST(Escapes, AFormIsItsOwnForm) {
    // The percent sign is listed twice to make whole, broken and nested escapes more frequent.
    const std::string_view pieces[] = {"%", "%", "2", "5", "6", "a", "A", "f", " ", "\xc3", "~"};
    std::mt19937 random(1);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (size_t count = random() % 9; count > 0; --count) text += pieces[random() % std::size(pieces)];
        const std::string decoded = DecodeUnreserved(text), sent = EscapeAsSent(text, QueryEscapes);
        ASSERT_EQ(DecodeUnreserved(decoded), decoded) << text;
        ASSERT_EQ(EscapeAsSent(sent, QueryEscapes), sent) << text;
        // Decoding first must not alter what is sent.
        ASSERT_EQ(EscapeAsSent(decoded, QueryEscapes), sent) << text;
    }
}

}  // namespace
}  // namespace qor::network
