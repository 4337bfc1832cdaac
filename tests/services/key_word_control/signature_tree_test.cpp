#include <map>
#include <random>
#include <set>
#include <unordered_map>

#include <gmock/gmock.h>

#include "qor/types/byte_range.h"
#include "services/key_word_control/signature_tree/literal_table.h"
#include "services/key_word_control/signature_tree/signature_tree.h"

namespace wd::services::key_word_control::signature_tree {
namespace {

using namespace qor::result;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

struct Match {
    uint32_t id;
    uint64_t start;
    uint32_t length;

    auto operator<=>(const Match&) const = default;
    friend void PrintTo(const Match& match, std::ostream* out) {
        *out << match.id << '@' << match.start << '+' << match.length;
    }
};

using Matches = std::multiset<Match>;
using Texts = std::vector<std::string>;

/// Every block must be back at the end.
class Heap {
public:
    ~Heap() { EXPECT_EQ(held_, 0); }

    int requests = 0;
    int failingRequest = 0;

    const TreeAllocator allocator = {
        .context = this,
        .alloc = [](void* heap, size_t size) { return static_cast<Heap*>(heap)->Resize(nullptr, size); },
        .realloc = [](void* heap, void* block, size_t size) { return static_cast<Heap*>(heap)->Resize(block, size); },
        .free =
            [](void* heap, void* block) {
                --static_cast<Heap*>(heap)->held_;
                std::free(block);
            },
    };

private:
    void* Resize(void* block, size_t size) {
        if (++requests == failingRequest) return nullptr;
        held_ += block == nullptr;
        return std::realloc(block, size);
    }

    int held_ = 0;
};

class Tree {
public:
    /// The ids count from 1.
    explicit Tree(const Texts& signatures = {}) {
        EXPECT_EQ(TreeInit(&heap.allocator, &context), Ok);
        uint32_t id = 0;
        for (const std::string& signature : signatures) EXPECT_EQ(Add(signature, ++id), Ok) << signature;
    }
    ~Tree() { TreeDone(context); }

    qor::ResultCode Add(std::string_view signature, uint32_t id, uint32_t* storedId = nullptr) {
        return TreeAddSignature(context, qor::ByteRange::Of(signature).first, signature.size(), id, storedId);
    }

    Heap heap;
    TreeContext* context = nullptr;
};

class Searcher {
public:
    explicit Searcher(const Tree& tree) { EXPECT_EQ(TreeGetSeacherContext(tree.context, nullptr, &context_), Ok); }
    ~Searcher() { TreeReleaseSearcherContext(context_); }

    qor::ResultCode Search(std::string_view data, uint32_t startLimit = UINT32_MAX) {
        return TreeSearchData(context_, qor::ByteRange::Of(data).first, data.size(), startLimit, OnFound, this);
    }

    Matches matches;
    int32_t lastOffset = 0;
    qor::ResultCode answer = Ok;

private:
    static qor::ResultCode OnFound(void* context, uint32_t id, int32_t offset, uint64_t start, uint32_t length) {
        auto& searcher = *static_cast<Searcher*>(context);
        searcher.matches.insert({id, start, length});
        searcher.lastOffset = offset;
        return searcher.answer;
    }

    TreeContext* context_ = nullptr;
};

Matches Search(const Tree& tree, const Texts& chunks) {
    Searcher searcher(tree);
    for (const std::string& chunk : chunks) EXPECT_EQ(searcher.Search(chunk), Ok);
    return searcher.matches;
}

using Units = std::u16string;
using UnitTexts = std::vector<Units>;

/// An id with the offset in the stream, in units, after the last unit of its match.
using Hits = std::vector<std::pair<uint32_t, size_t>>;

std::string BytesOf(const Units& units) {
    return {reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t)};
}

Texts BytesOf(const UnitTexts& texts) {
    Texts bytes;
    for (const Units& text : texts) bytes.push_back(BytesOf(text));
    return bytes;
}

Hits Search(const LiteralTable& table, const UnitTexts& chunks) {
    Hits hits;
    LiteralTable::State state = LiteralTable::Start;
    size_t position = 0;
    for (const Units& chunk : chunks) {
        for (const auto& hit : table.Search(state, chunk)) hits.emplace_back(hit.id, position + hit.end);
        position += chunk.size();
    }
    return hits;
}

/// Each substring looked up among the words, from the longest to the shortest at each end.
Hits SearchNaively(const UnitTexts& words, const Units& text) {
    std::unordered_map<std::u16string_view, uint32_t> ids;
    std::set<size_t, std::greater<>> lengths;
    for (uint32_t id = 1; id <= words.size(); ++id) {
        ids.emplace(words[id - 1], id);
        lengths.insert(words[id - 1].size());
    }
    Hits hits;
    for (size_t end = 1; end <= text.size(); ++end) {
        for (const size_t length : lengths) {
            if (length > end) continue;
            if (const auto found = ids.find(std::u16string_view(text).substr(end - length, length));
                found != ids.end()) {
                hits.emplace_back(found->second, end);
            }
        }
    }
    return hits;
}

Matches SearchNaively(const Texts& words, const std::string& text) {
    Matches matches;
    for (uint32_t id = 1; id <= words.size(); ++id) {
        const std::string& word = words[id - 1];
        for (size_t start = text.find(word); start != text.npos; start = text.find(word, start + 1)) {
            matches.insert({id, start, static_cast<uint32_t>(word.size())});
        }
    }
    return matches;
}

std::string Convert(std::string_view raw) {
    std::vector<uint8_t> buffer(2 * raw.size());
    uint32_t length = 0;
    EXPECT_EQ(
        TreeConvertRaw2Signature(qor::ByteRange::Of(raw).first, raw.size(), buffer.data(), buffer.size(), &length), Ok);
    return {buffer.begin(), buffer.begin() + length};
}

Texts SignaturesOf(const UnitTexts& words) {
    Texts signatures;
    for (const Units& word : words) signatures.push_back(Convert(BytesOf(word)));
    return signatures;
}

/// `length` units from `first` on.
Units RandomUnits(size_t length, char16_t first, size_t units, std::mt19937& random) {
    Units text;
    while (text.size() < length) text += static_cast<char16_t>(first + random() % units);
    return text;
}

/// Different words of `shortest` to `longest` units.
UnitTexts RandomWords(size_t count, size_t shortest, size_t longest, char16_t first, size_t units,
                      std::mt19937& random) {
    std::set<Units> seen;
    UnitTexts words;
    while (words.size() < count) {
        Units word = RandomUnits(shortest + random() % (longest - shortest + 1), first, units, random);
        if (seen.insert(word).second) words.push_back(std::move(word));
    }
    return words;
}

/// Random units with some of the words.
Units TextOf(const UnitTexts& words, size_t length, char16_t first, size_t units, std::mt19937& random) {
    Units text;
    while (text.size() < length)
        text += RandomUnits(random() % 20, first, units, random) + words[random() % words.size()];
    return text;
}

/// Lower case for Latin, Latin-1 and Cyrillic capitals, and for the Kelvin sign, which is a "k"; every other unit
/// stands for itself.
std::unique_ptr<LiteralTable::Folding> LowerCase() {
    auto folding = std::make_unique<LiteralTable::Folding>();
    for (size_t unit = 0; unit < folding->size(); ++unit) {
        const bool isCapital = (u'A' <= unit && unit <= u'Z') || (0xc0 <= unit && unit <= 0xde && unit != 0xd7) ||
                               (0x410 <= unit && unit <= 0x42f);
        (*folding)[unit] = static_cast<char16_t>(isCapital ? unit + 0x20 : unit);
    }
    (*folding)[0x212a] = u'k';
    return folding;
}

char16_t UpperCase(char16_t unit) {
    const bool hasCapital = (u'a' <= unit && unit <= u'z') || (0xe0 <= unit && unit <= 0xfe && unit != 0xf7) ||
                            (0x430 <= unit && unit <= 0x44f);
    return static_cast<char16_t>(hasCapital ? unit - 0x20 : unit);
}

/// Cuts a text into chunks of random lengths, short or long.
template <class Text>
std::vector<Text> Cut(const Text& text, std::mt19937& random) {
    std::vector<Text> chunks;
    for (size_t cut = 0; cut < text.size(); cut += chunks.back().size()) {
        chunks.push_back(text.substr(cut, 1 + random() % (random() % 2 ? 8 : text.size())));
    }
    return chunks;
}

TEST(SignatureTree, BothSearchesFindWhatANaiveOneFinds) {
    std::mt19937 random(1);
    // Units with the byte that signatures escape, with zeros, and with bytes that spell others across two units.
    const Units special = {0x0061, 0x9b00, 0x009b, 0x9b9b, 0x0000, 0xffff, 0x6100, 0x6161};
    for (int round = 0; round < 300; ++round) {
        // Few units make overlaps and split runs, many make array nodes.
        const Units alphabet = (special + u"bcdefghijklmnopq").substr(0, round % 3 == 0 ? 24 : 2 + random() % 3);
        const auto randomText = [&](size_t length) {
            Units text;
            while (text.size() < length) text += alphabet[random() % alphabet.size()];
            return text;
        };

        Tree tree;
        UnitTexts words;
        for (size_t attempts = 1 + random() % 40; attempts > 0; --attempts) {
            const Units stem = words.empty() ? u"" : words[random() % words.size()].substr(0, random() % 9);
            const Units word = stem + randomText(stem.empty() + random() % 7);
            const bool isNew = std::ranges::count(words, word) == 0;
            ASSERT_EQ(tree.Add(Convert(BytesOf(word)), words.size() + 1), isNew ? Ok : Found);
            if (isNew) words.push_back(word);
        }

        Units text;
        const size_t length = round % 10 == 0 ? 10000 : 150;
        while (text.size() < length) text += words[random() % words.size()] + randomText(random() % 5);

        // The tree also finds the words that straddle two units; the table finds only those that begin with one.
        const std::string bytes = BytesOf(text);
        ASSERT_EQ(Search(tree, Cut(bytes, random)), SearchNaively(BytesOf(words), bytes)) << "round " << round;
        for (const size_t rowBytes : {LiteralTable::MaxRowBytes, size_t{0}}) {
            const auto table = LiteralTable::Derive(*tree.context, nullptr, rowBytes);
            ASSERT_TRUE(table);
            ASSERT_EQ(Search(*table, Cut(text, random)), SearchNaively(words, text)) << "round " << round;
        }
    }
}

TEST(LiteralTable, FindsWhatANaiveSearchFindsInLongListsAndHostileTexts) {
    std::mt19937 random(2);
    const auto wordsOf = [&](size_t count, size_t shortest, size_t longest, char16_t first, size_t units) {
        return RandomWords(count, shortest, longest, first, units, random);
    };
    const auto textOf = [&](const UnitTexts& words, size_t length, char16_t first, size_t units) {
        return TextOf(words, length, first, units, random);
    };

    // Few letters and many words make deep states without full rows; many units make few full rows.
    const UnitTexts fewLetters = wordsOf(30'000, 8, 16, u'a', 3), manyUnits = wordsOf(20'000, 2, 6, 0x4e00, 5000),
                    shortWords = wordsOf(20'000, 1, LiteralTable::MaxSkipLength, 0x4e00, 5000);
    UnitTexts runOfShortWords = shortWords;
    runOfShortWords.insert(runOfShortWords.end(), {u"\x7000", u"\x7000\x7000", Units(4, 0x7000), u"\x7000\x7001"});
    UnitTexts sharingARun = wordsOf(30'000, 1, 8, u'b', 26);
    for (size_t i = 0; i < sharingARun.size(); ++i) sharingARun[i] = Units(1 + i % 64, u'a') + sharingARun[i];
    const Units longWord = Units(3000, u'a') + u'b';

    const struct {
        std::string name;
        UnitTexts words;
        Units text;
    } cases[] = {
        {"few letters", fewLetters, textOf(fewLetters, 40'000, u'a', 4)},
        {"many units", manyUnits, textOf(manyUnits, 40'000, 0x4e00, 5001)},
        {"a run of the letter that the words begin with", sharingARun,
         Units(20'000, u'a') + sharingARun[63] + Units(20'000, u'a') + sharingARun.back()},
        {"a run of the letter that a long word repeats",
         {longWord},
         Units(5000, u'a') + u'b' + Units(4000, u'a') + u"bab" + longWord},
        // Short words are looked up where their last pairs are, however densely they lie.
        {"short words of many units", shortWords, textOf(shortWords, 40'000, 0x4e00, 5001)},
        {"a run of the unit of short words", runOfShortWords, Units(20'000, 0x7000) + u"\x7001\x7000\x7001"},
    };
    for (const auto& [name, words, text] : cases) {
        const Tree tree(SignaturesOf(words));
        const Hits expected = SearchNaively(words, text);
        EXPECT_FALSE(expected.empty()) << name;
        // With no full row but the root's, every other state takes the way of its children and failures.
        for (const size_t rowBytes : {LiteralTable::MaxRowBytes, size_t{0}}) {
            const auto table = LiteralTable::Derive(*tree.context, nullptr, rowBytes);
            ASSERT_TRUE(table) << name;
            EXPECT_EQ(table->Skips(), std::ranges::max(words, {}, &Units::size).size() <= LiteralTable::MaxSkipLength)
                << name;
            EXPECT_EQ(Search(*table, {text}), expected) << name << ", " << rowBytes << " bytes of rows";
            EXPECT_EQ(Search(*table, Cut(text, random)), expected) << name << ", " << rowBytes << " bytes of rows";
        }
    }
}

TEST(LiteralTable, FindsWhatANaiveSearchFindsInEveryScriptAndCase) {
    std::mt19937 random(4);
    const auto folding = LowerCase();
    const auto fold = [&](Units text) {
        for (char16_t& unit : text) unit = (*folding)[unit];
        return text;
    };
    const auto upper = UpperCase;

    struct Script {
        char16_t first;
        size_t units;
    };
    // Few letters make deep states with rows; thousands of characters make states without them, and a sparse filter.
    const Script latin{u'a', 26}, accented{0xe0, 16}, cyrillic{0x430, 32}, chinese{0x4e00, 3000}, rare{0x9000, 20'000};
    const std::vector<std::vector<Script>> lists = {
        {latin},
        {cyrillic},
        {chinese},
        {rare},
        {latin, chinese},
        {cyrillic, latin, accented},
        {latin, cyrillic, chinese},
        {latin, latin, latin, latin, chinese},
    };
    size_t skips = 0;
    for (int round = 0; round < 80; ++round) {
        const std::vector<Script>& scripts = lists[round % lists.size()];
        const auto unitOf = [&](const Script& script) {
            return static_cast<char16_t>(script.first + random() % script.units);
        };
        const auto anyUnit = [&] { return unitOf(scripts[random() % scripts.size()]); };

        // Every other list has only short words, which a search may look up by their last pairs.
        const size_t longest = round % 2 ? LiteralTable::MaxSkipLength : 10;
        // Mostly in one script, as words are; sometimes mixed, but in every other round of a list never, so that each
        // script of a list has words of its own.
        const bool keepsScripts = round / lists.size() % 2 != 0;
        const auto isOf = [](const Script& script, char16_t unit) {
            return script.first <= unit && unit < script.first + script.units;
        };
        UnitTexts words;
        std::set<Units> seen;
        for (size_t count = 1 + random() % (round % 3 == 0 ? 3000 : 60); words.size() < count;) {
            const Script& script = scripts[random() % scripts.size()];
            Units stem = words.empty() ? u"" : words[random() % words.size()].substr(0, random() % 6);
            if (keepsScripts && !std::ranges::all_of(stem, [&](char16_t unit) { return isOf(script, unit); }))
                stem = u"";
            Units word = stem;
            for (size_t length = std::min(stem.size() + 1 + random() % 5, longest); word.size() < length;) {
                word += random() % 8 || keepsScripts ? unitOf(script) : anyUnit();
            }
            if (word.size() <= longest && seen.insert(word).second) words.push_back(word);
        }

        // The words in either case among units of the list's scripts, of other scripts, and of none; among the last
        // the Kelvin sign, a "k", and punctuation that lies between it and the Latin letters.
        Units text;
        while (text.size() < 6000) {
            Units word = words[random() % words.size()];
            if (random() % 2) std::ranges::transform(word, word.begin(), upper);
            text += word;
            for (size_t gap = random() % 6; gap > 0; --gap) {
                const unsigned kind = random() % 12;
                text += kind < 6    ? anyUnit()
                        : kind < 8  ? upper(anyUnit())
                        : kind < 9  ? u' '
                        : kind < 10 ? unitOf(chinese)
                        : kind < 11 ? char16_t{0x212a}
                                    : std::array<char16_t, 3>{0xa0, 0x201c, 0x2026}[random() % 3];
            }
        }

        const Tree tree(SignaturesOf(words));
        const Hits expected = SearchNaively(words, fold(text));
        for (const size_t rowBytes : {LiteralTable::MaxRowBytes, size_t{4096}, size_t{0}}) {
            for (const size_t skipLength : {LiteralTable::MaxSkipLength, size_t{0}}) {
                const auto table = LiteralTable::Derive(*tree.context, folding.get(), rowBytes, skipLength);
                ASSERT_TRUE(table);
                skips += table->Skips();
                ASSERT_EQ(Search(*table, Cut(text, random)), expected)
                    << "round " << round << ", " << rowBytes << " bytes, "
                    << (table->Skips() ? "skipping" : "stepping");
            }
        }
    }
    // At least the ten lists of short Chinese words or rare characters, with each of the three sizes of rows.
    EXPECT_GE(skips, 30u);
}

TEST(LiteralTable, TakesMemoryInProportionToTheWords) {
    // Each of the many units is a column: a full row for every state would take gigabytes.
    std::mt19937 random(3);
    UnitTexts words;
    size_t units = 0;
    for (std::set<Units> seen; words.size() < 20'000;) {
        Units word;
        while (word.size() < 4 + random() % 9) word += static_cast<char16_t>(0x4e00 + random() % 5000);
        if (!seen.insert(word).second) continue;
        units += word.size();
        words.push_back(word);
    }
    const auto table = LiteralTable::Derive(*Tree(SignaturesOf(words)).context);
    ASSERT_TRUE(table);
    EXPECT_LT(table->MemoryBytes(), LiteralTable::MaxRowBytes + 32 * units);

    EXPECT_FALSE(LiteralTable::Derive(*Tree({"abc"}).context));  // not of whole units
    EXPECT_TRUE(LiteralTable::Derive(*Tree({"abcd"}).context));
}

/// A list of short words of a small alphabet and a large one searches a text in each script at the cost of the words of
/// that script alone: as many look-ups among the short words, as many units stepped over by the automaton but for the
/// first few of each chunk, and tables no larger than those of both together. It finds what a naive search finds.
TEST(LiteralTable, SearchesATextInEachScriptAsTheWordsOfThatScriptAlone) {
    std::mt19937 random(6);
    const auto folding = LowerCase();
    struct Script {
        char16_t first;
        size_t units;
    };
    const Script latin{u'a', 26}, cyrillic{0x430, 32}, chinese{0x4e00, 3000}, korean{0xac00, 2000};
    // Words of 3 or 4 letters end in a few of the pairs that letters make, as English words do.
    const auto endingAsEnglish = [&](size_t count) {
        UnitTexts words = RandomWords(count, 1, 2, latin.first, latin.units, random);
        for (Units& word : words)
            word += {static_cast<char16_t>(u'a' + random() % 5), static_cast<char16_t>(u'n' + random() % 8)};
        std::ranges::sort(words);
        words.erase(std::ranges::unique(words).begin(), words.end());
        return words;
    };
    const struct {
        std::string name;
        Script smallScript, largeScript;
        UnitTexts small, large;
    } lists[] = {
        {"300 Latin words of 3 or 4 letters and 20 Chinese words", latin, chinese, endingAsEnglish(300),
         RandomWords(20, 2, 4, chinese.first, chinese.units, random)},
        {"100,000 strings of 4 letters and 300 Chinese words", latin, chinese,
         RandomWords(100'000, 4, 4, latin.first, latin.units, random),
         RandomWords(300, 2, 4, chinese.first, chinese.units, random)},
        {"300 Cyrillic words of 3 or 4 letters and 20 Korean words of 1 to 3", cyrillic, korean,
         RandomWords(300, 3, 4, cyrillic.first, cyrillic.units, random),
         RandomWords(20, 1, 3, korean.first, korean.units, random)},
    };
    for (const auto& [name, smallScript, largeScript, small, large] : lists) {
        UnitTexts words = small;
        words.insert(words.end(), large.begin(), large.end());
        const Tree smallTree(SignaturesOf(small)), largeTree(SignaturesOf(large)), tree(SignaturesOf(words));
        const auto smallAlone = LiteralTable::Derive(*smallTree.context, folding.get());
        const auto largeAlone = LiteralTable::Derive(*largeTree.context, folding.get());
        const auto table = LiteralTable::Derive(*tree.context, folding.get());
        ASSERT_TRUE(smallAlone && largeAlone && table) << name;
        EXPECT_LE(table->MemoryBytes(), 1.5 * (smallAlone->MemoryBytes() + largeAlone->MemoryBytes())) << name;

        // Lower and upper case among spaces, and the large alphabet's characters.
        Units smallText = TextOf(small, 60'000, smallScript.first, smallScript.units, random);
        for (char16_t& unit : smallText) unit = random() % 4 == 0 ? UpperCase(unit) : random() % 5 == 0 ? u' ' : unit;
        // With the no-break spaces, quotation marks and ellipses of such a text, which lie between the Latin letters
        // and the Kelvin sign but stand for no letter.
        Units largeText = TextOf(large, 60'000, largeScript.first, largeScript.units, random);
        for (char16_t& unit : largeText) {
            if (random() % 16 == 0) unit = std::array<char16_t, 4>{0xa0, 0x201c, 0x201d, 0x2026}[random() % 4];
        }

        for (const auto& [text, alone] :
             {std::pair(smallText, smallAlone.get()), std::pair(largeText, largeAlone.get())}) {
            const UnitTexts chunks = Cut(text, random);
            const auto workOf = [&](const LiteralTable& searched) {
                LiteralTable::Work work;
                LiteralTable::State state = LiteralTable::Start;
                for (const Units& chunk : chunks) searched.Search(state, chunk, &work);
                return work;
            };
            const LiteralTable::Work work = workOf(*table), workAlone = workOf(*alone);
            const bool isSmall = alone == smallAlone.get();
            EXPECT_EQ(work.lookUps, workAlone.lookUps) << name << (isSmall ? ", small" : ", large");
            EXPECT_LE(work.steps, workAlone.steps + (LiteralTable::MaxSkipLength - 1) * chunks.size())
                << name << (isSmall ? ", small" : ", large");

            Units folded = text;
            for (char16_t& unit : folded) unit = (*folding)[unit];
            const Hits expected = SearchNaively(words, folded);
            EXPECT_FALSE(expected.empty());
            for (const size_t skipLength : {LiteralTable::MaxSkipLength, size_t{0}}) {
                const auto searched =
                    LiteralTable::Derive(*tree.context, folding.get(), LiteralTable::MaxRowBytes, skipLength);
                EXPECT_EQ(Search(*searched, chunks), expected) << name << ", " << skipLength;
            }
        }
    }
}

/// A text made of the last two characters of a list's words of three and four ends a word's pair at every other unit;
/// the characters before those pairs tell which are worth a look-up, so a search looks up little more than where a
/// word ends. So it does with case folded, and where every unit ends a word of two; and it finds what a naive search
/// finds.
TEST(LiteralTable, LooksUpTheEndsOfLongerWordsOnlyWhereTheUnitBeforeFits) {
    std::mt19937 random(10);
    const auto folding = LowerCase();
    const struct {
        std::string name;
        UnitTexts words;
        bool isCased;
    } lists[] = {
        {"5,000 Chinese words of 2 to 4", RandomWords(5'000, 2, 4, 0x4e00, 3000, random), false},
        {"2,000 Chinese words of 2 to 4, and of one", RandomWords(2'000, 1, 4, 0x4e00, 3000, random), false},
        {"ten Latin words of 3 or 4", RandomWords(10, 3, 4, u'a', 26, random), true},
    };
    for (const auto& [name, words, isCased] : lists) {
        const Tree tree(SignaturesOf(words));
        const auto table = LiteralTable::Derive(*tree.context, folding.get());
        ASSERT_TRUE(table && table->Skips()) << name;
        // The ends of the longer words one after the other, and the words of two chained where one begins with the
        // unit that ends the one before.
        Units ends, chained;
        while (ends.size() < 100'000) {
            const Units& word = words[random() % words.size()];
            if (word.size() < 3) continue;
            Units end = word.substr(word.size() - 2);
            const size_t cased = random() % 4;
            if (isCased && cased < end.size()) end[cased] = UpperCase(end[cased]);
            ends += end;
        }
        std::map<char16_t, UnitTexts> twoUnitWords;
        for (const Units& word : words) {
            if (word.size() == 2) twoUnitWords[word[0]].push_back(word);
        }
        for (auto next = twoUnitWords.begin(); !twoUnitWords.empty() && chained.size() < 100'000;) {
            chained += next->second[random() % next->second.size()][1];
            next = twoUnitWords.find(chained.back());
            if (next == twoUnitWords.end()) next = std::next(twoUnitWords.begin(), random() % twoUnitWords.size());
        }
        for (const Units* text : {&ends, &chained}) {
            if (text->empty()) continue;
            Units folded = *text;
            for (char16_t& unit : folded) unit = (*folding)[unit];
            const Hits expected = SearchNaively(words, folded);
            std::set<size_t> endsOfWords;
            for (const auto& [id, end] : expected) endsOfWords.insert(end);
            const UnitTexts chunks = Cut(*text, random);
            LiteralTable::Work work;
            LiteralTable::State state = LiteralTable::Start;
            for (const Units& chunk : chunks) table->Search(state, chunk, &work);
            EXPECT_LE(work.lookUps, endsOfWords.size() + text->size() / 50) << name << (text == &ends ? ", ends" : "");
            EXPECT_EQ(Search(*table, chunks), expected) << name;
        }
    }
}

TEST(SignatureTree, AWordSurvivesTheSplitOfTheRunThatFollowsIt) {
    EXPECT_THAT(Search(Tree({"bet", "betting", "bets"}), {"bet"}), ElementsAre(Match{1, 0, 3}));
    EXPECT_THAT(Search(Tree({"bet", "betting",
                             "bet\x9b\x10"
                             "09"}),
                       {"bet"}),
                ElementsAre(Match{1, 0, 3}));
}

TEST(SignatureTree, ElementsMatchTheirBytes) {
    const struct {
        std::string signature;
        Texts matching, others;
    } cases[] = {
        {"\x9b\x10"
         "09a",
         {"0a", "9a"},
         {"/a", ":a", "5b"}},
        {"a\x9b\x00\xdf"
         "B"s,
         {"aB", "ab"},
         {"aC", "a\x02"}},
        {"a\x9b\x01\x20"
         "bc",
         {"aBc", "abc"},
         {"acc"}},
        {"a\x9b\x11\x03\x00"
         "b"s,
         {"ab", "axb", "axxb", "axxxb"},
         {"axxxxb"}},
        {"a\x9b\x11\x00\x00"
         "b"s,
         {"ab", "axb"},
         {"axxb"}},
        {"a\x9b\x11\x00\x01"
         "b"s,
         {'a' + std::string(256, 'x') + 'b'},
         {'a' + std::string(257, 'x') + 'b'}},
        {"a\x9b\x12"
         "123456",
         {},
         {"a1", "a123456"}},
        {"a\x9b\x20"
         "123456",
         {},
         {"a1", "a123456"}},
        {"a\x9b\x31\x9b\x32", {}, {"a12"}},
    };
    for (const auto& [signature, matching, others] : cases) {
        Tree tree({signature});
        for (const std::string& text : matching) {
            EXPECT_THAT(Search(tree, {text}), ElementsAre(Match{1, 0, static_cast<uint32_t>(text.size())})) << text;
        }
        for (const std::string& text : others) EXPECT_THAT(Search(tree, {text}), IsEmpty()) << text;
        EXPECT_FALSE(LiteralTable::Derive(*tree.context));

        uint32_t storedId = 0;
        EXPECT_EQ(tree.Add(signature, 2, &storedId), Found);
        EXPECT_EQ(storedId, 1u);
    }
}

TEST(SignatureTree, RefusesWhatIsMalformed) {
    Tree tree;
    TreeContext* searcher = nullptr;
    EXPECT_EQ(TreeGetSeacherContext(tree.context, nullptr, &searcher), qor::ResultCode(0x800000c2));
    EXPECT_EQ(tree.Add("a", 0), InvalidArgument);
    for (const std::string& signature :
         {""s, "a\x9b"s, "\x9b\x10\x05\x05"s, "\x9b\x00\x0f\x10"s, "\x9b\x01\x03\x01"s, "\x9b\x7f"s, "\x9b\x11\x01"s,
          "\x9b\x12"
          "12345"s,
          "\x9b\x20"
          "12345"s}) {
        uint32_t storedId = 7;
        EXPECT_EQ(tree.Add(signature, 1, &storedId), InvalidArgument) << testing::PrintToString(signature);
        EXPECT_EQ(storedId, 0u);
    }
}

TEST(SignatureTree, ConvertsAsFarAsTheBufferGoes) {
    const uint8_t raw[] = {0x41, 0x9b, 0x42, 0};
    uint8_t buffer[3] = {};
    uint32_t length = 0;
    EXPECT_EQ(TreeConvertRaw2Signature(raw, NulTerminated, buffer, sizeof buffer, &length), BufferTooSmall);
    EXPECT_THAT(buffer, ElementsAre(0x41, 0x9b, 0x9b));
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(TreeConvertRaw2Signature(raw, 0, nullptr, 0, &length), InvalidArgument);
    EXPECT_EQ(TreeConvertRaw2Signature(raw, 3, nullptr, 4, &length), InvalidArgument);
}

TEST(SignatureTree, CountsOffsetsFromTheCurrentBufferAndStartsNothingPastTheLimit) {
    const Tree tree({"abc"});
    Searcher searcher(tree);
    searcher.Search("xa");
    searcher.Search("bcabcabc", 2);
    EXPECT_THAT(searcher.matches, ElementsAre(Match{1, 1, 3}, Match{1, 4, 3}));

    searcher.Search("a");
    searcher.Search("bc");
    EXPECT_EQ(searcher.lastOffset, -1);
}

TEST(SignatureTree, ACancelledSearchReleasesEachCursorOnce) {
    // Each text has more partial matches than the pool has cursors, and ends on one whose cursor is from the heap.
    const std::string manyStarts(300, 'a');
    const struct {
        Texts signatures;
        std::string text;
    } cases[] = {
        {{"a\x9b\x11\xff\x7f"
          "z",
          "bcd"},
         manyStarts + "bcdbcd"},
        {{"a\x9b\x11\xff\x7f"
          "z",
          "b\x9b\x11\x09\x00"s},
         manyStarts + "bxxxxx"},
    };
    for (const auto& [signatures, text] : cases) {
        const Tree tree(signatures);
        Searcher searcher(tree);
        searcher.answer = OperationCancelled;
        EXPECT_EQ(searcher.Search(text), OperationCancelled);
        EXPECT_THAT(searcher.matches, ElementsAre(Match{2, 300, 3}));
    }
}

TEST(SignatureTree, StaysSoundWhicheverAllocationFails) {
    Texts signatures = {"abcdefgh",
                        "abcdx",
                        "abcdefy",
                        "abx",
                        "az",
                        "q\x9b\x11\x05\x00"
                        "r"s};
    for (char letter = 'A'; letter <= 'L'; ++letter) signatures.push_back({letter});
    const std::string text = "abcdefgh abcdx abcdefy abx az qqqqqqqqqqqqr ABCDEFGHIJKL";
    const Matches expected = Search(Tree(signatures), {text});

    for (int failing = 2;; ++failing) {
        Tree tree;
        tree.heap.failingRequest = failing;
        for (uint32_t id = 1; id <= signatures.size(); ++id) {
            const qor::ResultCode result = tree.Add(signatures[id - 1], id);
            ASSERT_EQ(result == OutOfMemory ? tree.Add(signatures[id - 1], id) : result, Ok);
        }
        if (tree.heap.requests + 1 < failing) {
            EXPECT_THAT(Searcher(tree).Search(text), testing::AnyOf(Ok, OutOfMemory));
            if (tree.heap.requests < failing) break;
        }
        tree.heap.failingRequest = 0;
        EXPECT_EQ(Search(tree, {text}), expected) << failing;
    }
}

}  // namespace
}  // namespace wd::services::key_word_control::signature_tree
