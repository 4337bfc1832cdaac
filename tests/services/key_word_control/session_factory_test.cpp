#include <random>

#include <boost/algorithm/string/replace.hpp>

#include "api/key_word_service.h"
#include "services/key_word_control/decoding.h"
#include "tests/support/heap_peak.h"
#include "tests/support/host_test.h"

namespace wd::services::key_word_control {
namespace {

using namespace qor::result;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Texts = std::vector<qor::WString>;

constexpr uint32_t MostRecords = IKeyWordControlSession::MostRecordsOfAWord;

qor::WString Repeated(std::u16string_view text, size_t times) {
    qor::WString repeated;
    for (size_t i = 0; i < times; ++i) repeated += text;
    return repeated;
}

class KeyWordService : public tests::HostTest {
protected:
    qor::ResultCode SetWords(const Texts& words) {
        KeyWordControlSettings settings;
        for (const qor::WString& word : words) settings.keyWords.push_back({word});
        return manager->SetSettings(settings);
    }

    qor::objptr_t<IKeyWordControlSession> Open(const qor::WString& url = {}) {
        return qor::Fetch(*service, &IKeyWordControlSessionFactory::CreateSession, url);
    }

    static Texts Search(IKeyWordControlSession& session, const Texts& texts) {
        for (const qor::WString& text : texts) EXPECT_EQ(session.SearchText(text), Ok);
        KeyWords found = {{u"left over"}};
        EXPECT_EQ(session.GetFoundKeyWords(&found), Ok);
        Texts words;
        for (const KeyWordInfo& info : found) words.push_back(info.keyWord);
        return words;
    }

    const qor::objptr_t<IKeyWordControlSessionFactory> service =
        host.locator.Create<IKeyWordControlSessionFactory>(0xa21e681a);
    const qor::objptr_t<IKeyWordControlManager> manager = qor::query_interface_cast<IKeyWordControlManager>(service);
};

TEST_F(KeyWordService, FindsEveryOccurrenceInShortAndLongLists) {
    const Texts words = {u"BAD", u"", u"Müller", u"a=b", u"x y", u"\u4e9b", u"\u6200"};
    const struct {
        qor::WString url;
        Texts body, found;
    } cases[] = {
        {u"", {u"This is bad, Bad"}, {u"BAD", u"BAD"}},
        {u"", {u"b", u"", u"a", u"d MÜLLER"}, {u"BAD", u"Müller"}},
        {u"", {u"&lt;b&gt;bad x&nbsp;y"}, {u"BAD", u"x y"}},
        {u"", {u"b&amp;ad b&#97;d a%3Db"}, {}},
        {u"x?a%3Db&a%3db&a%25253Db", {u"bad"}, {u"a=b", u"a=b", u"BAD"}},
        {u"x?ba", {u"d"}, {}},
        {u"", {u"\u4e9b"}, {u"\u4e9b"}},  // has the byte that begins an element of a signature
        {u"", {u"ab", u"ab"}, {}},        // has the bytes of U+6200, across two units
    };

    // Enough states and units that most states have no full row of transitions.
    Texts manyWords = words;
    for (char16_t unit = 0x5001; unit < 0x50ff; ++unit) manyWords.emplace_back(std::u16string(40, unit));

    for (const Texts& list : {words, manyWords}) {
        ASSERT_EQ(SetWords(list), Ok);
        for (size_t row = 0; const auto& [url, body, found] : cases) {
            EXPECT_EQ(Search(*Open(url), body), found) << "row " << row++ << " of " << list.size() << " words";
        }
    }
}

TEST_F(KeyWordService, TheFoundListOnlyGrowsAndCanBeReadInParts) {
    const KeyWordInfo one{u"one", u"1"}, two{u"two", u"2"};
    ASSERT_EQ(manager->SetSettings({.keyWords = {one, two}}), Ok);
    const auto session = Open(u"two/one");
    EXPECT_THAT(Search(*session, {u"one"}), ElementsAre(u"two", u"one", u"one"));
    EXPECT_THAT(Search(*session, {u"two"}), ElementsAre(u"two", u"one", u"one", u"two"));

    const auto later = [&](uint32_t known) {
        return qor::Fetch(*session, &IKeyWordControlSession::GetLaterKeyWords, known);
    };
    EXPECT_THAT(later(1), ElementsAre(one, one, two));
    EXPECT_THAT(later(3), ElementsAre(two));
    EXPECT_THAT(later(9), IsEmpty());
}

TEST_F(KeyWordService, ASessionRecordsAWordABoundedNumberOfTimesInTheUrlAndBodyTogether) {
    ASSERT_EQ(SetWords({u"bad", u"good"}), Ok);
    const auto times = [](const char16_t* word, size_t count) { return Texts(count, word); };
    const auto join = [](Texts texts, const Texts& more) {
        texts.insert(texts.end(), more.begin(), more.end());
        return texts;
    };
    const struct {
        qor::WString url;
        Texts body, found;
    } cases[] = {
        {u"", {Repeated(u"bad ", MostRecords)}, times(u"bad", MostRecords)},
        {u"", {Repeated(u"bad ", MostRecords + 1)}, times(u"bad", MostRecords)},
        {u"", {Repeated(u"bad ", 3 * MostRecords), u"ba", u"d goo", u"d"}, join(times(u"bad", MostRecords), {u"good"})},
        {u"bad/good/bad", {Repeated(u"bad ", MostRecords)}, join({u"bad", u"good"}, times(u"bad", MostRecords - 1))},
        {Repeated(u"bad/", MostRecords + 2), {u"good bad"}, join(times(u"bad", MostRecords), {u"good"})},
    };
    host.tracer.SetLevel(qor::TraceLevel::Progress);
    for (size_t row = 0; const auto& [url, body, found] : cases) {
        EXPECT_EQ(Search(*Open(url), body), found) << "row " << row++;
    }
    // Once for each of the four sessions that passed occurrences over, whatever their number.
    EXPECT_EQ(host.tracer.Texts(qor::TraceLevel::Progress),
              std::vector<std::string>(
                  4, "Key word 1 found 8 times: later occurrences of a word found so often are not recorded"));
}

/// Texts that hold their words often, fed to a session as callers do: after each text the new records, and at the end
/// the whole list.
class KeyWordServiceCost : public KeyWordService {
protected:
    struct Cost {
        size_t records = 0;
        size_t bytes = 0;  ///< The most that was held at once.
    };

    /// The URL holds the word once.
    Cost CostOf(const qor::WString& word, const qor::WString& text, size_t times) {
        const auto session = Open(word);
        const tests::HeapPeak peak;
        uint32_t known = 0;
        for (size_t i = 0; i < times; ++i) {
            EXPECT_EQ(session->SearchText(text), Ok);
            known += qor::Fetch(*session, &IKeyWordControlSession::GetLaterKeyWords, known).size();
        }
        return {qor::Fetch(*session, &IKeyWordControlSession::GetFoundKeyWords).size(), peak.Bytes()};
    }
};

TEST_F(KeyWordServiceCost, TwiceTheOccurrencesCostNoMore) {
    const struct {
        const char* name;
        qor::WString word, text;
    } cases[] = {
        {"a short word over and over", u"vodka", Repeated(u"vodka ", 500)},
        {"a long word over a longer text of its letter", Repeated(u"a", 300), Repeated(u"a", 2000)},
    };
    for (const auto& [name, word, text] : cases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(SetWords({u"other", word}), Ok);
        const Cost once = CostOf(word, text, 8), twice = CostOf(word, text, 16);
        EXPECT_EQ(once.records, MostRecords);
        EXPECT_EQ(twice.records, MostRecords);
        EXPECT_LE(twice.bytes, once.bytes);
        if (tests::HeapPeak::IsAvailable()) {
            EXPECT_GT(once.bytes, text.size() * sizeof(char16_t));  // at least the decoded text was seen
        }
    }
}

TEST_F(KeyWordServiceCost, OneLongTextThatMatchesEverywhereCostsWhatItsLengthDoes) {
    Texts nested;  // each unit of a text of their letter ends one of each
    for (size_t letters = 1; letters <= 16; ++letters) nested.push_back(Repeated(u"a", letters));
    ASSERT_EQ(SetWords(nested), Ok);
    constexpr size_t Units = 32 * 1024;
    const Cost once = CostOf(u"", Repeated(u"a", Units), 1), twice = CostOf(u"", Repeated(u"a", 2 * Units), 1);
    EXPECT_EQ(twice.records, nested.size() * MostRecords);
    // Twice the text may take a few copies of it more, but nothing for what it matches.
    EXPECT_LE(twice.bytes, once.bytes + 4 * Units * sizeof(char16_t));
    if (tests::HeapPeak::IsAvailable()) {
        EXPECT_GT(once.bytes, Units * sizeof(char16_t));  // at least the text was seen
    }
}

TEST_F(KeyWordService, ASessionKeepsTheWordsItBeganWith) {
    const auto beforeAnySettings = Open(u"old");
    SetWords({u"old"});
    const auto old = Open();
    SetWords({u"new"});
    EXPECT_THAT(Search(*beforeAnySettings, {u"old new"}), IsEmpty());
    EXPECT_THAT(Search(*old, {u"old new"}), ElementsAre(u"old"));
    EXPECT_THAT(Search(*Open(), {u"old new"}), ElementsAre(u"new"));

    EXPECT_EQ(SetWords({u"", u""}), Ok);
    EXPECT_THAT(Search(*Open(), {u"old new"}), IsEmpty());
}

TEST_F(KeyWordService, ARepeatedWordLeavesTheOldListInForce) {
    SetWords({u"old"});
    EXPECT_EQ(SetWords({u"Bad", u"bad"}), UnknownException);
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("TreeAddSignature failed 8000004d")));
    EXPECT_THAT(Search(*Open(), {u"old bad"}), ElementsAre(u"old"));
}

TEST_F(KeyWordService, TracesTheWordsOnlyWhenAllowed) {
    host.tracer.SetLevel(qor::TraceLevel::Detail);
    for (const bool allowed : {false, true}) manager->SetSettings({allowed, {{u"Müller", u"surname"}, {u"bad"}}});
    EXPECT_THAT(
        host.tracer.Texts(qor::TraceLevel::Progress),
        ElementsAre(" Key word control set settings", " New settings - words count:2", " Key word control set settings",
                    " New settings:{  key words count:2\nsurname:Müller\n<empty_alias>:bad }"));
}

TEST(KeyWordDecoding, EqualsOneReplacementAfterTheOther) {
    using Table = std::vector<std::pair<std::u16string, std::u16string>>;
    const Table entities = {{u"&nbsp;", u" "}, {u"&#160;", u" "}, {u"&quot;", u"\""}, {u"&#34;", u"\""},
                            {u"&apos;", u"'"}, {u"&#39;", u"'"},  {u"&amp;", u"&"},   {u"&#38;", u"&"},
                            {u"&lt;", u"<"},   {u"&#60;", u"<"},  {u"&gt;", u">"},    {u"&#62;", u">"}};
    const Table escapes = {{u"%23", u"#"}, {u"%25", u"%"}, {u"%26", u"&"}, {u"%3D", u"="}, {u"%3F", u"?"}};

    std::mt19937 random(1);
    const auto piecesOf = [&](const Table& table) {
        std::u16string text;
        for (int pieces = 0; pieces < 30; ++pieces) {
            text += table[random() % table.size()].first.substr(random() % 2, random() % 8 ? text.npos : 2);
        }
        return text;
    };
    for (int round = 0; round < 500; ++round) {
        const std::u16string body = piecesOf(entities), url = piecesOf(escapes);
        std::u16string plainBody = body, plainUrl = url;
        for (const auto& [from, to] : entities) boost::replace_all(plainBody, from, to);
        for (const auto& [from, to] : escapes) {
            for (size_t at = 0; (at = plainUrl.find(from)) != url.npos;) plainUrl.replace(at, from.size(), to);
        }
        ASSERT_EQ(qor::WString(NormalizeText(body)), qor::WString(plainBody));
        ASSERT_EQ(qor::WString(DecodeUrlEscapes(url)), qor::WString(plainUrl));
    }
}

}  // namespace
}  // namespace wd::services::key_word_control
