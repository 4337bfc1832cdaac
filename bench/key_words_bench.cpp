/*
 * Compares the key-word service with Hyperscan, the yardstick, in search speed, build time and
 * heap, over word lists and texts made from installed packages or at random. A Case pairs a list
 * with a text, and each benchmark takes the size of the list as its argument. Both engines get the
 * same UTF-16LE chunks, and the yardstick's matches also check the service's count. The ratios
 * find benchmarks by name, so a renamed benchmark or changed argument has to be changed there too.
 * Later benchmarks send whole bodies and escaped URLs through the product to see that cost stays
 * linear.
 */
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include <hs.h>

#include "api/key_word_control.h"
#include "api/key_word_service.h"
#include "bench/bench.h"
#include "platform/unicode.h"
#include "qor/text/cast.h"

namespace {

namespace service = wd::services::key_word_control;
using benchmark::State;
using Words = std::vector<std::u16string>;
using Chunks = std::vector<qor::WString>;

constexpr size_t Kilobyte = 1024;
constexpr size_t Megabyte = 1024 * Kilobyte;
constexpr size_t ChunkBytes = 16 * Kilobyte;
// 16 KB are 8,192 UTF-16 units. Text is cut by units, never by bytes, so that no unit is split
// between two chunks.
constexpr size_t ChunkUnits = ChunkBytes / sizeof(char16_t);
constexpr size_t TextBytes = 8 * Megabyte;

/// Of the bench's packages: English, Chinese and Russian text, and English dictionary words. Empty when they are not
/// installed.
constexpr std::string_view TextFolder = "/usr/share/games/fortunes";
// This lies inside TextFolder, but Fortunes does not go down into folders, so Russian text stays
// out of the English.
constexpr std::string_view RussianFolder = "/usr/share/games/fortunes/ru";
// These files lie in the same folder as the English ones. The one set serves both sides: the
// English text leaves them out and the Chinese text takes nothing else.
const std::set<std::string> ChineseFiles = {"chinese", "song100", "tang300"};
constexpr std::string_view DictionaryFile = "/usr/share/dict/american-english-large";

// A file that cannot be opened gives an empty string and no error. The emptiness travels on
// through the words and chunks until HasTheData skips the benchmark.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// The files of fortunes of a folder, those without an extension, in the order of their names.
std::string Fortunes(std::string_view folder, const std::function<bool(const std::string&)>& isWanted) {
    // A folder is listed in no particular order. The set sorts the paths, so the text is the same
    // on each run, and with it the words that are cut from it at random positions.
    std::set<std::filesystem::path> files;
    // With an error code, a missing folder gives an empty range instead of an exception, and the
    // text is then empty.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // is_regular_file follows links, so links need a test of their own; a link to a
        // neighbouring file would otherwise bring its text in twice.
        if (entry.is_regular_file() && !entry.is_symlink() && !entry.path().has_extension() &&
            isWanted(entry.path().filename().string())) {
            files.insert(entry);
        }
    }
    std::string text;
    for (const auto& file : files) text += ReadFile(file);
    return text;
}

/// Over and over, up to `length`.
template <class Text>
Text Repeated(const Text& text, size_t length) {
    // The last copy is cut to fit: "abc" up to 7 gives "abcabca". Without the test for an empty
    // text the loop would never end, as nothing would be added. The length counts elements of the
    // text's own type, so bytes for a std::string and units for a std::u16string. A text longer
    // than the length is cut down to it.
    Text repeated;
    while (!text.empty() && repeated.size() < length) repeated += text.substr(0, length - repeated.size());
    return repeated;
}

std::u16string Lower(std::u16string text) {
    for (char16_t& unit : text) unit = platform::ToLower(unit);
    return text;
}

std::u16string Wide(std::string_view text) {
    return std::u16string(qor::text::NarrowToWide(text).view());
}

const std::string& EnglishFortunes() {
    // Read on first use and then shared by every benchmark that needs it. The reference stays
    // valid because the string lives until the program ends.
    static const std::string text =
        Fortunes(TextFolder, [](const std::string& name) { return !ChineseFiles.contains(name); });
    return text;
}

/// The Chinese and Russian fortunes in lower case, as a search sees them: the yardstick folds the case of no other
/// letters than Latin ones.
const std::u16string& ChineseFortunes() {
    static const auto text =
        Lower(Wide(Fortunes(TextFolder, [](const std::string& name) { return ChineseFiles.contains(name); })));
    return text;
}

const std::u16string& RussianFortunes() {
    static const auto text = Lower(Wide(Fortunes(RussianFolder, [](const std::string&) { return true; })));
    return text;
}

/// The first `count` of `words`, or all of them.
Words First(const Words& words, size_t count) {
    // Shorter lists are beginnings of longer ones: the 10 words of one benchmark are also the
    // first 10 of the 100 of the next. A caller that asks for too many gets fewer, without an
    // error, and has to compare the size itself.
    return {words.begin(), words.begin() + std::min(count, words.size())};
}

/// The lower-case words of the dictionary whose length `isWanted`, in an order of their own.
Words DictionaryWords(bool (*isWanted)(size_t length), unsigned seed) {
    Words words;
    std::istringstream lines(ReadFile(std::string(DictionaryFile)));
    for (std::string line; std::getline(lines, line);) {
        // The size is in bytes, which equals the number of letters only because the second test
        // admits nothing but a to z. Names with a capital, words with an apostrophe and words with
        // accents drop out here.
        if (isWanted(line.size()) && std::ranges::all_of(line, [](char c) { return 'a' <= c && c <= 'z'; })) {
            words.push_back(Wide(line));
        }
    }
    // The dictionary is in alphabetical order, so without a shuffle the first 1,000 words would
    // nearly all share their first letter. The fixed seed repeats the same order on each run with
    // the same standard library.
    std::ranges::shuffle(words, std::mt19937(seed));
    return words;
}

/// Different lower-case words of six letters or more, in an order of their own.
Words EnglishWords(size_t count) {
    static const Words words = DictionaryWords([](size_t length) { return length >= 6; }, 1);
    return First(words, count);
}

/// Different lower-case words of three or four letters, in an order of their own.
Words ShortEnglishWords(size_t count) {
    static const Words words = DictionaryWords([](size_t length) { return length == 3 || length == 4; }, 6);
    return First(words, count);
}

// The bounds are those of the basic block of CJK ideographs. Each of its characters is a single
// UTF-16 unit, so for words that pass this test units and characters are the same count.
bool IsChinese(char16_t unit) {
    return 0x4e00 <= unit && unit <= 0x9fff;
}

/// Different words of 2 to 4 Chinese characters, cut from the text at random.
Words ChineseWords(size_t count) {
    const std::u16string& text = ChineseFortunes();
    // Seeded anew in each call, so that a call for 20 words returns the first 20 of a call for
    // 20,000. The texts built from ChineseWords(20'000) rely on this to hold the very words that
    // are searched.
    std::mt19937 random(2);
    std::set<std::u16string> seen;
    Words words;
    // The number of attempts is bounded because a short text may not contain enough different
    // words. The list then comes out too short and HasTheData rejects it, where an unbounded loop
    // would hang.
    for (size_t attempts = 0; !text.empty() && words.size() < count && attempts < 100 * count; ++attempts) {
        const std::u16string word = text.substr(random() % text.size(), 2 + random() % 3);
        // A cut near the end of the text can be a single character, hence the test of the size.
        // The insertion comes last, so that only words that passed the other tests are remembered
        // as seen.
        if (std::ranges::all_of(word, IsChinese) && word.size() >= 2 && seen.insert(word).second) words.push_back(word);
    }
    return words;
}

/// The different words of Cyrillic letters of the Russian text whose length `isWanted`, in an order of their own.
Words RussianWordsOfText(bool (*isWanted)(size_t length), unsigned seed) {
    std::set<std::u16string> seen;
    Words words;
    std::u16string word;
    // The space at the end closes the last word, which would otherwise be lost when the text ends
    // in a letter.
    for (const char16_t unit : RussianFortunes() + u' ') {
        // The range is а to я in lower case, which suffices because the text has been lowered
        // already. The letter ё, 0x451, lies outside and splits a word like any other separator:
        // "ещё" yields "ещ".
        if (0x430 <= unit && unit <= 0x44f) {
            word += unit;
            continue;
        }
        // Two separators in a row arrive here with an empty word. Both conditions in use refuse
        // length 0; one that accepted it would put an empty key word into the list.
        if (isWanted(word.size()) && seen.insert(word).second) words.push_back(word);
        word.clear();
    }
    std::ranges::shuffle(words, std::mt19937(seed));
    return words;
}

/// Different words of five Cyrillic letters or more of the text, in an order of their own.
Words RussianWords(size_t count) {
    static const Words words = RussianWordsOfText([](size_t length) { return length >= 5; }, 3);
    return First(words, count);
}

/// Different words of three or four Cyrillic letters of the text, in an order of their own.
Words ShortRussianWords(size_t count) {
    static const Words words = RussianWordsOfText([](size_t length) { return length == 3 || length == 4; }, 8);
    return First(words, count);
}

/// Different strings of four letters at random.
Words FourLetterStrings(size_t count) {
    std::mt19937 random(7);
    std::set<std::u16string> seen;
    Words words;
    // There are 26^4 = 456,976 such strings. A larger count would never be reached and the loop
    // would not end; the largest asked for here is 100,000. The closer the count comes to the
    // limit, the more draws are repeats.
    while (words.size() < count) {
        std::u16string word;
        for (int i = 0; i < 4; ++i) word += static_cast<char16_t>(u'a' + random() % 26);
        if (seen.insert(word).second) words.push_back(word);
    }
    return words;
}

/// Two-character words of 20,000 characters, and a text of those characters at random.
constexpr size_t ManyCharacters = 20'000;

Words RandomChineseWords(size_t count) {
    std::mt19937 random(4);
    std::set<std::u16string> seen;
    Words words;
    while (words.size() < count) {
        std::u16string word;
        // The highest character is 0x4e00 + 19,999 = 0x9c1f, still within the block that IsChinese
        // accepts. Pairs of 20,000 characters allow 400 million words, so repeats are rare and the
        // loop ends soon.
        for (int i = 0; i < 2; ++i) word += static_cast<char16_t>(0x4e00 + random() % ManyCharacters);
        if (seen.insert(word).second) words.push_back(word);
    }
    return words;
}

// The last chunk may be shorter, and an empty text gives no chunk at all, which is how HasTheData
// recognises missing text. Words may lie across a cut, so an engine finds them only if it carries
// its state from one chunk to the next.
Chunks Chunked(const std::u16string& text) {
    Chunks chunks;
    for (size_t at = 0; at < text.size(); at += ChunkUnits) chunks.emplace_back(text.substr(at, ChunkUnits));
    return chunks;
}

size_t BytesOf(const Chunks& chunks) {
    size_t bytes = 0;
    for (const qor::WString& chunk : chunks) bytes += chunk.size() * sizeof(char16_t);
    return bytes;
}

// 8 MB are 4,194,304 units. Every text meant for the comparison of lists is brought to this
// length, so that their benchmarks do similar amounts of work.
constexpr size_t TextUnits = TextBytes / sizeof(char16_t);

const Chunks& EnglishChunks() {
    // The text is repeated as bytes and widened afterwards. For ASCII a byte becomes one unit, so
    // the length comes out right; each character of several bytes makes the result a little
    // shorter.
    static const auto chunks = Chunked(Wide(Repeated(EnglishFortunes(), TextUnits)));
    return chunks;
}

const Chunks& ChineseChunks() {
    static const auto chunks = Chunked(Repeated(ChineseFortunes(), TextUnits));
    return chunks;
}

/// The lines of the Chinese fortunes that hold no Latin letter: a sixth of the units of the others are.
const Chunks& PlainChineseChunks() {
    static const auto chunks = [] {
        std::u16string text;
        const std::u16string& fortunes = ChineseFortunes();
        for (size_t line = 0; line < fortunes.size();) {
            // Finds the end of the line, with its newline. For a newline at 4 the end is 5. For a
            // last line without one, find returns npos, the minimum picks size - 1, and the end is
            // the size of the text. The subtraction cannot wrap, as the loop is not entered for an
            // empty text.
            const size_t end = std::min(fortunes.find(u'\n', line), fortunes.size() - 1) + 1;
            const std::u16string_view units(fortunes.data() + line, end - line);
            // The comparison with 0x80 has to come first: std::isalpha is undefined for values
            // that do not fit an unsigned char, as Chinese units do not.
            if (std::ranges::none_of(units, [](char16_t unit) { return unit < 0x80 && std::isalpha(unit); })) {
                text += units;
            }
            line = end;
        }
        return Chunked(Repeated(text, TextUnits));
    }();
    return chunks;
}

const Chunks& RussianChunks() {
    static const auto chunks = Chunked(Repeated(RussianFortunes(), TextUnits));
    return chunks;
}

/// The last two characters of each of the words of three and four, one after the other: a pair that ends a word at
/// every other unit.
const Chunks& EndsOfChineseWords() {
    static const auto chunks = [] {
        std::u16string text;
        for (const std::u16string& word : ChineseWords(20'000)) {
            // Words of two are left out because their last two characters are the whole word. A
            // pair from a longer word is only its tail, so it leads an engine that looks at the
            // ends of words towards a match that mostly is not there.
            if (word.size() >= 3) text += word.substr(word.size() - 2);
        }
        return Chunked(Repeated(text, TextUnits));
    }();
    return chunks;
}

/// The words of two characters chained where one begins with the character that ends the one before, so that nearly
/// every unit ends a word.
const Chunks& ChainedChineseWords() {
    static const auto chunks = [] {
        // Maps the first character of each word of two to the characters that can follow it. With
        // the words AB and BC, a text that has reached A goes on to B and then C, and both words
        // end there one unit apart.
        std::map<char16_t, std::vector<char16_t>> following;
        for (const std::u16string& word : ChineseWords(20'000)) {
            if (word.size() == 2) following[word[0]].push_back(word[1]);
        }
        std::mt19937 random(9);
        std::u16string text;
        // When there are no words the text stays empty and so do the chunks. The test also
        // protects the remainder below from a division by zero. One unit is added in each round,
        // so the text ends at exactly TextUnits.
        while (!following.empty() && text.size() < TextUnits) {
            // An empty text has no last character to look up, so the start is treated like a dead
            // end.
            const auto next = text.empty() ? following.end() : following.find(text.back());
            // No word begins with the last character, so the chain starts again at a random first
            // character. That one is a key of the map, so the next round is sure to find a
            // successor.
            if (next == following.end()) {
                auto any = following.begin();
                std::advance(any, random() % following.size());
                text += any->first;
                continue;
            }
            text += next->second[random() % next->second.size()];
        }
        return Chunked(text);
    }();
    return chunks;
}

/// The last two letters of each of the words, one after the other.
template <Words (*words)(size_t)>
const Chunks& EndsOfWords() {
    // Each instantiation of the template has its own static, so every word list keeps its own
    // text. The request for 100,000 returns all the short English words there are, so a benchmark
    // that searches only 300 of them still meets the ends of all.
    static const auto chunks = [] {
        std::u16string text;
        for (const std::u16string& word : words(100'000)) text += word.substr(word.size() - 2);
        return Chunked(Repeated(text, TextUnits));
    }();
    return chunks;
}

const Chunks& RandomChineseChunks() {
    static const auto chunks = [] {
        std::mt19937 random(5);
        std::u16string text;
        while (text.size() < TextUnits) text += static_cast<char16_t>(0x4e00 + random() % ManyCharacters);
        return Chunked(text);
    }();
    return chunks;
}

/// English with a word of the list at the end of every line.
const Chunks& EnglishWithAWordInEveryLine(const Words& words) {
    // Built from the words of the first call; the argument of later calls is ignored. Both callers
    // pass the same 30,000 words, and a caller with another list would get a text without its
    // words in every line.
    static const auto chunks = [&] {
        std::u16string text;
        std::istringstream lines(EnglishFortunes());
        for (std::string line; text.size() < TextUnits && std::getline(lines, line);) {
            // The length of the text so far chooses the word, which spreads the choice over the
            // list without a generator: at 61,000 units and 30,000 words it is word 1,000. An
            // empty list would divide by zero, so callers test the list first.
            text += Wide(line) + u' ' + words[text.size() % words.size()] + u'\n';
        }
        return Chunked(Repeated(text, TextUnits));
    }();
    return chunks;
}

/// False, with the reason, when words or text are missing.
bool HasTheData(State& state, const Words& words, size_t count, const Chunks& chunks) {
    // The count has to match exactly. With fewer words a benchmark would run under a name that
    // promises more, and its ratio would be wrong. An empty list with a count of 0 tests the text
    // alone.
    if (words.size() == count && !chunks.empty()) return true;
    state.SkipWithError("text or words are missing: make bench installs them");
    return false;
}

qor::objptr_t<service::IKeyWordControlSessionFactory> MakeService(host::Host& host, const Words& words) {
    service::KeyWordControlSettings settings;
    for (const std::u16string& word : words) settings.keyWords.push_back({qor::WString(word)});
    auto made = host.locator.Create<service::IKeyWordControlSessionFactory>(wd::class_id::KeyWordSessionFactory);
    // The words are set through the manager interface of the same object that is returned as a
    // factory, so sessions are created from an object that has its list.
    qor::CheckResult(qor::query_interface_cast<service::IKeyWordControlManager>(made)->SetSettings(settings));
    return made;
}

size_t CountFound(service::IKeyWordControlSessionFactory& words, const Chunks& chunks) {
    const auto session = qor::Fetch(words, &service::IKeyWordControlSessionFactory::CreateSession, u"");
    // One session takes all the chunks in order, as one text. The found words are fetched once at
    // the end, so that cost is part of each timed pass.
    for (const qor::WString& chunk : chunks) session->SearchText(chunk);
    return qor::Fetch(*session, &service::IKeyWordControlSession::GetFoundKeyWords).size();
}

/// Searches the chunks with the words, both in UTF-16LE.
void SearchWithService(State& state, const Words& keyWords, const Chunks& chunks) {
    host::Host host(wd::Module);
    // The list is built before the loop, so only sessions and searching are timed; ServiceBuild
    // measures the building.
    const auto words = MakeService(host, keyWords);
    for (auto _ : state) state.counters["records"] = CountFound(*words, chunks);
    // Makes the ratios compare time for each byte, so texts of different lengths, such as 1 MB and
    // 8 MB, can stand against each other.
    state.SetBytesProcessed(state.iterations() * BytesOf(chunks));
}

using Database = std::unique_ptr<hs_database_t, decltype(&hs_free_database)>;

/// Words of Latin letters match in either case, as the yardstick folds no others.
Database CompileForHyperscan(const Words& words) {
    std::vector<const char*> patterns;
    std::vector<size_t> lengths;
    std::vector<unsigned> ids, flags;
    for (const std::u16string& word : words) {
        patterns.push_back(reinterpret_cast<const char*>(word.data()));
        // The length is in bytes and has to be given, because UTF-16 text is full of zero bytes:
        // "ab" is 61 00 62 00, and a pattern that ended at the first zero would be a single byte.
        lengths.push_back(word.size() * sizeof(char16_t));
        // The size before the insertion is the index of the word. Callbacks receive this id and
        // use it as an index into the list.
        ids.push_back(ids.size());
        // Hyperscan folds case byte by byte, without regard to units. For Chinese that would
        // confuse characters: 0x4e61 is stored as 61 4e and 0x4e41 as 41 4e, which differ only as
        // "a" and "A" do.
        flags.push_back(std::ranges::all_of(word, [](char16_t unit) { return unit < 0x80; }) ? HS_FLAG_CASELESS : 0);
    }
    hs_database_t* database = nullptr;
    hs_compile_error_t* error = nullptr;
    // The pointers lead into the caller's words, which have to stay unchanged until this call
    // returns. Stream mode is needed for matches that cross from one chunk into the next.
    qor::Check(hs_compile_lit_multi(patterns.data(), flags.data(), ids.data(), lengths.data(), words.size(),
                                    HS_MODE_STREAM, nullptr, &database, &error) == HS_SUCCESS);
    return {database, hs_free_database};
}

/// Scans the chunks as one stream.
void ScanWithHyperscan(const hs_database_t& database, hs_scratch_t* scratch, const Chunks& chunks,
                       match_event_handler onMatch, void* context) {
    hs_stream_t* stream = nullptr;
    hs_open_stream(&database, 0, &stream);
    for (const qor::WString& chunk : chunks) {
        hs_scan_stream(stream, reinterpret_cast<const char*>(chunk.data()), chunk.size() * sizeof(char16_t), 0, scratch,
                       onMatch, context);
    }
    // Closing a stream can still report matches, so it gets the same callback and context as the
    // scans. It also frees the stream, while the scratch stays with the caller.
    hs_close_stream(stream, scratch, onMatch, context);
}

/// Counts the matches that end at a whole unit: the yardstick also finds those that straddle two. Then checks that
/// the service records as many, each word up to the bound of a session.
void SearchWithHyperscan(State& state, const Words& words, const Chunks& chunks) {
    const auto database = CompileForHyperscan(words);
    hs_scratch_t* scratch = nullptr;
    qor::Check(hs_alloc_scratch(database.get(), &scratch) == HS_SUCCESS);
    // The end is a byte offset from the start of the stream. Every pattern has an even number of
    // bytes, so an even end means an even start: a match over bytes 2 to 8 covers three whole
    // units, one over bytes 3 to 9 straddles them.
    const auto count = [](unsigned, unsigned long long, unsigned long long end, unsigned, void* found) {
        *static_cast<size_t*>(found) += end % 2 == 0;
        // Any other value than 0 would stop the scan at the first match.
        return 0;
    };
    size_t found = 0;
    for (auto _ : state) {
        // Reset in each pass, so that the counter shows the matches of one pass and not their sum
        // over the iterations.
        found = 0;
        ScanWithHyperscan(*database, scratch, chunks, count, &found);
    }
    state.counters["found"] = found;
    state.SetBytesProcessed(state.iterations() * BytesOf(chunks));

    // Counts matches the way a session records them: ofWord holds the matches of each word by its
    // id, and count grows only while a word is below its bound.
    struct Records {
        std::vector<uint32_t> ofWord;
        size_t count = 0;
    } records{std::vector<uint32_t>(words.size())};
    const auto record = [](unsigned id, unsigned long long, unsigned long long end, unsigned, void* context) {
        Records& records = *static_cast<Records*>(context);
        // The increment returns the old value, so with a bound of 3 the first three matches see 0,
        // 1 and 2 and are counted, and the fourth sees 3 and is not. Matches at odd offsets do not
        // use up the bound, because the second condition is then not evaluated.
        if (end % 2 == 0 && records.ofWord[id]++ < service::IKeyWordControlSession::MostRecordsOfAWord) ++records.count;
        return 0;
    };
    // This second scan and the service's search below run after the timed loop, so the check adds
    // nothing to the measured time. The scratch is still needed here and is freed only afterwards.
    ScanWithHyperscan(*database, scratch, chunks, record, &records);
    hs_free_scratch(scratch);

    host::Host host(wd::Module);
    if (CountFound(*MakeService(host, words), chunks) != records.count) state.SkipWithError("the counts differ");
}

/// The lists and texts that both engines search, by the name of their benchmarks.
struct Case {
    // Functions instead of data, so that files are read and texts built only when a benchmark that
    // needs them runs, and not at the start of the program.
    Words (*words)(size_t count);
    const Chunks& (*chunks)();
};

void ServiceSearch(State& state, Case what) {
    // Words and chunks are ready before either engine starts its timed loop, so the cost of making
    // them is not measured. HyperscanSearch takes the same steps, which gives both engines equal
    // input.
    const Words words = what.words(state.range(0));
    if (HasTheData(state, words, state.range(0), what.chunks())) SearchWithService(state, words, what.chunks());
}

void HyperscanSearch(State& state, Case what) {
    const Words words = what.words(state.range(0));
    if (HasTheData(state, words, state.range(0), what.chunks())) SearchWithHyperscan(state, words, what.chunks());
}

constexpr Case English{EnglishWords, EnglishChunks};
constexpr Case Chinese{ChineseWords, ChineseChunks};
constexpr Case Russian{RussianWords, RussianChunks};
constexpr Case RandomChinese{RandomChineseWords, RandomChineseChunks};

/// 30,000 English words and as many Chinese ones as the argument says.
Words MixedWords(size_t chinese) {
    Words words = EnglishWords(30'000);
    for (std::u16string& word : ChineseWords(chinese)) words.push_back(std::move(word));
    return words;
}

Words MixedWordsCounted(size_t count) {
    // The count is unsigned, so below 30,000 the subtraction would wrap to a huge number. An empty
    // list is returned instead, and HasTheData skips the benchmark because the sizes differ.
    return count >= 30'000 ? MixedWords(count - 30'000) : Words{};
}

constexpr Case Mixed{MixedWordsCounted, EnglishChunks};

/// Short words of a small alphabet and, beyond the first `Small`, as many Chinese words as the argument says.
template <Words (*small)(size_t), size_t Small>
Words WithChineseWords(size_t count) {
    // The argument is the size of the whole list: 320 with a Small of 300 adds 20 Chinese words.
    // It must not be below Small, since the unsigned difference would wrap. If the small list
    // comes out short, so does the total, and the benchmark is skipped.
    Words words = small(Small);
    for (std::u16string& word : ChineseWords(count - Small)) words.push_back(std::move(word));
    return words;
}

constexpr Case ShortEnglish{ShortEnglishWords, EnglishChunks};
constexpr Case ShortEnglishAndChinese{WithChineseWords<ShortEnglishWords, 300>, EnglishChunks};
constexpr Case ShortEnglishAndChineseInChinese{WithChineseWords<ShortEnglishWords, 300>, PlainChineseChunks};
constexpr Case PlainChinese{ChineseWords, PlainChineseChunks};
// 4,529 stands for all the short words of the installed dictionary. One with fewer makes the list
// too short, and the benchmarks with this number are skipped.
constexpr Case AllShortEnglishAndChinese{WithChineseWords<ShortEnglishWords, 4529>, EnglishChunks};
constexpr Case FourLetters{FourLetterStrings, EnglishChunks};
constexpr Case FourLettersAndChinese{WithChineseWords<FourLetterStrings, 100'000>, EnglishChunks};
constexpr Case ShortRussian{ShortRussianWords, RussianChunks};
constexpr Case ShortRussianAndChinese{WithChineseWords<ShortRussianWords, 300>, RussianChunks};
constexpr Case ChineseEnds{ChineseWords, EndsOfChineseWords};
constexpr Case ChainedChinese{ChineseWords, ChainedChineseWords};
constexpr Case ShortEnglishEnds{ShortEnglishWords, EndsOfWords<ShortEnglishWords>};
constexpr Case FourLetterEnds{FourLetterStrings, EndsOfWords<FourLetterStrings>};

// Registers both engines with the same case and arguments, so that neither lacks its partner in a
// ratio. The trailing argument is the chain of calls such as ->Arg(10). Adjacent literals join
// into the name: "Text" with 10 becomes "KeyWordSearchText/10" and "KeyWordHyperscanText/10".
#define KEY_WORD_BENCHMARKS(what, name, ...)                                              \
    BENCHMARK_CAPTURE(ServiceSearch, what, what)->Name("KeyWordSearch" name) __VA_ARGS__; \
    BENCHMARK_CAPTURE(HyperscanSearch, what, what)->Name("KeyWordHyperscan" name) __VA_ARGS__

KEY_WORD_BENCHMARKS(English, "Text", ->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(100000));
KEY_WORD_BENCHMARKS(Chinese, "Chinese", ->Arg(1000)->Arg(20000));
KEY_WORD_BENCHMARKS(Russian, "Russian", ->Arg(1000)->Arg(20000));
KEY_WORD_BENCHMARKS(Mixed, "MixedInEnglish", ->Arg(50000));
KEY_WORD_BENCHMARKS(RandomChinese, "ChineseAtRandom", ->Arg(20000));
KEY_WORD_BENCHMARKS(ShortEnglish, "ShortEnglish", ->Arg(300)->Arg(4529));
KEY_WORD_BENCHMARKS(ShortEnglishAndChinese, "ShortEnglishAndChinese", ->Arg(320));
KEY_WORD_BENCHMARKS(ShortEnglishAndChineseInChinese, "ShortEnglishAndChineseInChinese", ->Arg(320));
// 4,829 is 4,529 short words and 300 Chinese ones; likewise 100,300 below is 100,000 strings and
// 300 Chinese words.
KEY_WORD_BENCHMARKS(AllShortEnglishAndChinese, "AllShortEnglishAndChinese", ->Arg(4829));
KEY_WORD_BENCHMARKS(FourLetters, "FourLetters", ->Arg(100000));
KEY_WORD_BENCHMARKS(FourLettersAndChinese, "FourLettersAndChinese", ->Arg(100300));
KEY_WORD_BENCHMARKS(ShortRussian, "ShortRussian", ->Arg(300));
KEY_WORD_BENCHMARKS(ShortRussianAndChinese, "ShortRussianAndChinese", ->Arg(320));
// The argument has to stay at 20,000, the number of words from which the text was made; with a
// shorter list many pairs would end none of the words searched.
KEY_WORD_BENCHMARKS(ChineseEnds, "ChineseEnds", ->Arg(20000));
KEY_WORD_BENCHMARKS(ChainedChinese, "ChainedChinese", ->Arg(20000));
// The 20 words are the same ones that the mixed list of 320 holds, since ChineseWords starts from
// the same seed. Comparing the two shows what the 300 Latin words add over a text without Latin
// letters.
BENCHMARK_CAPTURE(ServiceSearch, PlainChinese, PlainChinese)->Name("KeyWordSearchPlainChinese")->Arg(20);
KEY_WORD_BENCHMARKS(ShortEnglishEnds, "ShortEnglishEnds", ->Arg(300));
KEY_WORD_BENCHMARKS(FourLetterEnds, "FourLetterEnds", ->Arg(100000));

void KeyWordEveryLine(State& state) {
    const Words words = EnglishWords(30'000);
    // The test has to come before the text with a word in every line is asked for, as that cannot
    // be built from an empty list. EnglishChunks stands in for it, both being made from the same
    // fortunes.
    if (HasTheData(state, words, 30'000, EnglishChunks())) {
        SearchWithService(state, words, EnglishWithAWordInEveryLine(words));
    }
}
BENCHMARK(KeyWordEveryLine);

void KeyWordHyperscanEveryLine(State& state) {
    const Words words = EnglishWords(30'000);
    if (HasTheData(state, words, 30'000, EnglishChunks())) {
        SearchWithHyperscan(state, words, EnglishWithAWordInEveryLine(words));
    }
}
BENCHMARK(KeyWordHyperscanEveryLine);

/// A word of 5,000 letters over a body of 1 MB of its letter: a match ends at nearly every unit. The yardstick takes
/// no word of 10,000.
const std::u16string LongWord(5'000, u'a');
const Chunks& RunOfTheLongWordsLetter() {
    // 524,288 units in 64 chunks. The word first ends at unit 5,000 and then at each later one,
    // 519,289 times in all. The text needs no installed package, so its benchmarks do not call
    // HasTheData.
    static const auto chunks = Chunked(std::u16string(Megabyte / sizeof(char16_t), u'a'));
    return chunks;
}

void KeyWordLongWordOverItsLetter(State& state) {
    SearchWithService(state, {LongWord}, RunOfTheLongWordsLetter());
}
BENCHMARK(KeyWordLongWordOverItsLetter);

void KeyWordHyperscanLongWordOverItsLetter(State& state) {
    SearchWithHyperscan(state, {LongWord}, RunOfTheLongWordsLetter());
}
BENCHMARK(KeyWordHyperscanLongWordOverItsLetter);

void KeyWordLongWordInEnglish(State& state) {
    if (HasTheData(state, {}, 0, EnglishChunks())) SearchWithService(state, {LongWord}, EnglishChunks());
}
BENCHMARK(KeyWordLongWordInEnglish);

/// A word of 100,000 letters that ends in another, over a body of 1 MB of its first letter, and over English.
const std::u16string LongNearMiss = std::u16string(99'999, u'a') + u'b';

void KeyWordLongNearMiss(State& state) {
    // The text holds no b, so the word never matches, yet from unit 99,999 on everything but its
    // last letter is there. The word is longer than twelve chunks, so the partial match has to
    // survive many calls of SearchText.
    static const auto chunks = Chunked(std::u16string(Megabyte / sizeof(char16_t), u'a'));
    SearchWithService(state, {LongNearMiss}, chunks);
}
BENCHMARK(KeyWordLongNearMiss);

void KeyWordLongNearMissInEnglish(State& state) {
    if (HasTheData(state, {}, 0, EnglishChunks())) SearchWithService(state, {LongNearMiss}, EnglishChunks());
}
BENCHMARK(KeyWordLongNearMissInEnglish);

/// English words after runs of up to 64 a, over a text of nothing but a, and over English.
Words AfterRunsOfA(size_t count) {
    Words words = EnglishWords(count);
    // The runs go from 1 to 64 letters and start over: word 0 gets one a, word 63 gets 64, word 64
    // again one. In a text of nothing but a, the beginnings of all these words fit at nearly every
    // position without leading to a whole word.
    for (size_t i = 0; i < words.size(); ++i) words[i] = std::u16string(1 + i % 64, u'a') + words[i];
    return words;
}

const Chunks& RunOfA() {
    static const auto chunks = Chunked(std::u16string(TextUnits, u'a'));
    return chunks;
}

constexpr Case RunsOfA{AfterRunsOfA, RunOfA};
constexpr Case RunsOfAInEnglish{AfterRunsOfA, EnglishChunks};

// Only the service runs here. Its own speed with the same list over English is the measure, so the
// ratio shows what the text alone can do to it.
BENCHMARK_CAPTURE(ServiceSearch, RunsOfA, RunsOfA)->Name("KeyWordHostileText")->Arg(100)->Arg(30000);
BENCHMARK_CAPTURE(ServiceSearch, RunsOfAInEnglish, RunsOfAInEnglish)
    ->Name("KeyWordHostileListInEnglish")
    ->Arg(100)
    ->Arg(30000);

// The yardstick's cost is divided by the service's, so at least 1 means that the service is no
// slower: 3 ns a byte against 2 ns gives 1.5. "The same" in a title refers to the rows above it.
const bench::Ratio speeds[] = {
    {"key words: speed against Hyperscan, 10 English words", "KeyWordHyperscanText/10", "KeyWordSearchText/10",
     bench::AtLeast{1}},
    {"key words: the same, 100 words", "KeyWordHyperscanText/100", "KeyWordSearchText/100", bench::AtLeast{1}},
    {"key words: the same, 1,000 words", "KeyWordHyperscanText/1000", "KeyWordSearchText/1000", bench::AtLeast{1}},
    {"key words: the same, 10,000 words", "KeyWordHyperscanText/10000", "KeyWordSearchText/10000", bench::AtLeast{1}},
    {"key words: the same, 30,000 words", "KeyWordHyperscanText/30000", "KeyWordSearchText/30000", bench::AtLeast{1}},
    {"key words: the same, 100,000 words", "KeyWordHyperscanText/100000", "KeyWordSearchText/100000",
     bench::AtLeast{1}},
    {"key words: the same, 1,000 Chinese words over Chinese", "KeyWordHyperscanChinese/1000",
     "KeyWordSearchChinese/1000", bench::AtLeast{1}},
    {"key words: the same, 20,000 Chinese words over Chinese", "KeyWordHyperscanChinese/20000",
     "KeyWordSearchChinese/20000", bench::AtLeast{1}},
    {"key words: the same, 1,000 Russian words over Russian", "KeyWordHyperscanRussian/1000",
     "KeyWordSearchRussian/1000", bench::AtLeast{1}},
    {"key words: the same, 20,000 Russian words over Russian", "KeyWordHyperscanRussian/20000",
     "KeyWordSearchRussian/20000", bench::AtLeast{1}},
    {"key words: the same, 30,000 English and 20,000 Chinese words over English",
     "KeyWordHyperscanMixedInEnglish/50000", "KeyWordSearchMixedInEnglish/50000", bench::AtLeast{1}},
    {"key words: the same, 20,000 pairs of 20,000 characters over those at random",
     "KeyWordHyperscanChineseAtRandom/20000", "KeyWordSearchChineseAtRandom/20000", bench::AtLeast{1}},
    {"key words: the same, 30,000 words over English with one in every line", "KeyWordHyperscanEveryLine",
     "KeyWordEveryLine", bench::AtLeast{1}},
    {"key words: the same, a word of 5,000 letters over 1 MB of its letter", "KeyWordHyperscanLongWordOverItsLetter",
     "KeyWordLongWordOverItsLetter", bench::AtLeast{1}},
    {"key words: the same, 300 English words of 3 or 4 letters", "KeyWordHyperscanShortEnglish/300",
     "KeyWordSearchShortEnglish/300", bench::AtLeast{1}},
    {"key words: the same and 20 Chinese words", "KeyWordHyperscanShortEnglishAndChinese/320",
     "KeyWordSearchShortEnglishAndChinese/320", bench::AtLeast{1}},
    {"key words: the same over Chinese without Latin letters", "KeyWordHyperscanShortEnglishAndChineseInChinese/320",
     "KeyWordSearchShortEnglishAndChineseInChinese/320", bench::AtLeast{1}},
    {"key words: the same, all 4,529 English words of 3 or 4 letters", "KeyWordHyperscanShortEnglish/4529",
     "KeyWordSearchShortEnglish/4529", bench::AtLeast{1}},
    {"key words: the same and 300 Chinese words", "KeyWordHyperscanAllShortEnglishAndChinese/4829",
     "KeyWordSearchAllShortEnglishAndChinese/4829", bench::AtLeast{1}},
    {"key words: the same, 100,000 strings of 4 letters", "KeyWordHyperscanFourLetters/100000",
     "KeyWordSearchFourLetters/100000", bench::AtLeast{1}},
    {"key words: the same and 300 Chinese words", "KeyWordHyperscanFourLettersAndChinese/100300",
     "KeyWordSearchFourLettersAndChinese/100300", bench::AtLeast{1}},
    {"key words: the same, 300 Russian words of 3 or 4 letters over Russian", "KeyWordHyperscanShortRussian/300",
     "KeyWordSearchShortRussian/300", bench::AtLeast{1}},
    {"key words: the same and 20 Chinese words", "KeyWordHyperscanShortRussianAndChinese/320",
     "KeyWordSearchShortRussianAndChinese/320", bench::AtLeast{1}},
    {"key words: the same, 20,000 Chinese words over the last two characters of those of 3 and 4",
     "KeyWordHyperscanChineseEnds/20000", "KeyWordSearchChineseEnds/20000", bench::AtLeast{1}},
    {"key words: the same over their words of two chained, where nearly every unit ends one",
     "KeyWordHyperscanChainedChinese/20000", "KeyWordSearchChainedChinese/20000", bench::AtLeast{1}},
    {"key words: the same, 300 English words of 3 or 4 letters over the last two letters of such words",
     "KeyWordHyperscanShortEnglishEnds/300", "KeyWordSearchShortEnglishEnds/300", bench::AtLeast{1}},
    {"key words: the same, 100,000 strings of 4 letters over the last two letters of each, where one unit in five "
     "ends one",
     "KeyWordHyperscanFourLetterEnds/100000", "KeyWordSearchFourLetterEnds/100000", bench::AtLeast{1}},
};

/// The time that a list takes to be ready for its first search.
void ServiceBuild(State& state, Case what) {
    const Words words = what.words(state.range(0));
    // The chunks are not searched here; asking for them only applies the same test for missing
    // data as in the other benchmarks.
    if (!HasTheData(state, words, state.range(0), what.chunks())) return;
    host::Host host(wd::Module);
    for (auto _ : state) MakeService(host, words);
}

void HyperscanBuild(State& state, Case what) {
    const Words words = what.words(state.range(0));
    if (!HasTheData(state, words, state.range(0), what.chunks())) return;
    // The database is a temporary and is freed in the same iteration, so the time includes its
    // release.
    for (auto _ : state) CompileForHyperscan(words);
}

BENCHMARK_CAPTURE(ServiceBuild, English, English)
    ->Name("KeyWordBuild")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HyperscanBuild, English, English)
    ->Name("KeyWordHyperscanBuild")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServiceBuild, Chinese, Chinese)
    ->Name("KeyWordBuildChinese")
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HyperscanBuild, Chinese, Chinese)
    ->Name("KeyWordHyperscanBuildChinese")
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

/// The heap that a list holds once it is ready, and what the yardstick holds to search a stream with it.
void ServiceMemory(State& state, Case what) {
    const Words words = what.words(state.range(0));
    // Besides the test, this call builds the shared text, and the line above the word list, before
    // the heap is first read. Built later, their memory would be counted as the service's.
    if (!HasTheData(state, words, state.range(0), what.chunks())) return;
    host::Host host(wd::Module);
    for (auto _ : state) {
        const size_t before = bench::HeapBytesInUse();
        const auto made = MakeService(host, words);
        // The list is still alive when the heap is read again, so the difference is what it holds
        // and not what building it used for a while. The ratios take this counter as the cost in
        // place of time.
        state.counters["heap_bytes"] = static_cast<double>(bench::HeapBytesInUse() - before);
    }
}

void HyperscanMemory(State& state, Case what) {
    const Words words = what.words(state.range(0));
    if (!HasTheData(state, words, state.range(0), what.chunks())) return;
    for (auto _ : state) {
        const size_t before = bench::HeapBytesInUse();
        const auto database = CompileForHyperscan(words);
        hs_scratch_t* scratch = nullptr;
        hs_stream_t* stream = nullptr;
        qor::Check(hs_alloc_scratch(database.get(), &scratch) == HS_SUCCESS);
        hs_open_stream(database.get(), 0, &stream);
        // Read while database, scratch and stream all exist, since a search of a stream needs the
        // three together. They are released only after this line.
        state.counters["heap_bytes"] = static_cast<double>(bench::HeapBytesInUse() - before);
        hs_close_stream(stream, scratch, nullptr, nullptr);
        hs_free_scratch(scratch);
    }
}

// One iteration is enough, as the result is an amount of memory and not a time. Both engines are
// registered under matching names, like the searches.
#define KEY_WORD_MEMORY(what, name, count)                                                               \
    BENCHMARK_CAPTURE(ServiceMemory, what, what)->Name("KeyWordMemory" name)->Arg(count)->Iterations(1); \
    BENCHMARK_CAPTURE(HyperscanMemory, what, what)->Name("KeyWordHyperscanMemory" name)->Arg(count)->Iterations(1)

KEY_WORD_MEMORY(English, "English", 100000);
KEY_WORD_MEMORY(Chinese, "Chinese", 20000);
KEY_WORD_MEMORY(Russian, "Russian", 20000);
KEY_WORD_MEMORY(Mixed, "Mixed", 50000);
KEY_WORD_MEMORY(ShortEnglish, "ShortEnglish", 300);
KEY_WORD_MEMORY(ShortEnglishAndChinese, "ShortEnglishAndChinese", 320);
// The same case as above under another name, now with all 4,529 words. It is the base for the list
// that adds 300 Chinese ones.
KEY_WORD_MEMORY(ShortEnglish, "AllShortEnglish", 4529);
KEY_WORD_MEMORY(AllShortEnglishAndChinese, "AllShortEnglishAndChinese", 4829);
KEY_WORD_MEMORY(FourLetters, "FourLetters", 100000);
KEY_WORD_MEMORY(FourLettersAndChinese, "FourLettersAndChinese", 100300);
KEY_WORD_MEMORY(ShortRussian, "ShortRussian", 300);
KEY_WORD_MEMORY(ShortRussianAndChinese, "ShortRussianAndChinese", 320);

constexpr bench::AtMost Twice{2};

// Here the first benchmark may cost at most so many times the second. What is compared follows
// from what the benchmarks report: time for each byte in searches, time for a whole build, and
// heap for the memory rows.
const bench::Ratio hostile[] = {
    {"key words: a byte of aaaa... against one of English, 100 words after runs of a", "KeyWordHostileText/100",
     "KeyWordHostileListInEnglish/100", Twice},
    {"key words: the same with 30,000 words", "KeyWordHostileText/30000", "KeyWordHostileListInEnglish/30000", Twice},
    {"key words: a byte with a word in every line against one of English, 30,000 words", "KeyWordEveryLine",
     "KeyWordSearchText/30000", Twice},
    {"key words: a byte of aaaa... with a word of 5,000 a against one of English with it",
     "KeyWordLongWordOverItsLetter", "KeyWordLongWordInEnglish", Twice},
    {"key words: the same with a word of 99,999 a and a b", "KeyWordLongNearMiss", "KeyWordLongNearMissInEnglish",
     Twice},
    {"key words: a byte of English, 30,000 English and 20,000 Chinese words against the English ones alone",
     "KeyWordSearchMixedInEnglish/50000", "KeyWordSearchText/30000", bench::AtMost{1.3}},
    {"key words: the same, 300 English words of 3 or 4 letters and 20 Chinese",
     "KeyWordSearchShortEnglishAndChinese/320", "KeyWordSearchShortEnglish/300", bench::AtMost{1.3}},
    {"key words: a byte of Chinese without Latin letters, the same list against its Chinese words alone",
     "KeyWordSearchShortEnglishAndChineseInChinese/320", "KeyWordSearchPlainChinese/20", bench::AtMost{1.3}},
    {"key words: a byte of English, all 4,529 English words of 3 or 4 letters and 300 Chinese, against the English "
     "alone",
     "KeyWordSearchAllShortEnglishAndChinese/4829", "KeyWordSearchShortEnglish/4529", bench::AtMost{1.3}},
    {"key words: the same, 100,000 strings of 4 letters and 300 Chinese words",
     "KeyWordSearchFourLettersAndChinese/100300", "KeyWordSearchFourLetters/100000", bench::AtMost{1.3}},
    {"key words: a byte of Russian, 300 Russian words of 3 or 4 letters and 20 Chinese, against the Russian alone",
     "KeyWordSearchShortRussianAndChinese/320", "KeyWordSearchShortRussian/300", bench::AtMost{1.3}},
    {"key words: a byte of the last two characters of the 20,000 Chinese words against one of Chinese",
     "KeyWordSearchChineseEnds/20000", "KeyWordSearchChinese/20000", Twice},
    {"key words: a byte of the last two letters of 300 English words of 3 or 4 against one of English",
     "KeyWordSearchShortEnglishEnds/300", "KeyWordSearchShortEnglish/300", Twice},
    {"key words: the same with 100,000 strings of 4 letters", "KeyWordSearchFourLetterEnds/100000",
     "KeyWordSearchFourLetters/100000", Twice},
    {"key words: the time to build 10,000 words against Hyperscan's", "KeyWordBuild/10000",
     "KeyWordHyperscanBuild/10000", bench::AtMost{1}},
    {"key words: the same for 100,000 words", "KeyWordBuild/100000", "KeyWordHyperscanBuild/100000", bench::AtMost{1}},
    {"key words: the same for 20,000 Chinese words", "KeyWordBuildChinese/20000", "KeyWordHyperscanBuildChinese/20000",
     bench::AtMost{1}},
    {"key words: the heap of 100,000 English words against Hyperscan's", "KeyWordMemoryEnglish/100000",
     "KeyWordHyperscanMemoryEnglish/100000", bench::AtMost{1}},
    {"key words: the same for 20,000 Chinese words", "KeyWordMemoryChinese/20000",
     "KeyWordHyperscanMemoryChinese/20000", bench::AtMost{1}},
    {"key words: the same for 20,000 Russian words", "KeyWordMemoryRussian/20000",
     "KeyWordHyperscanMemoryRussian/20000", bench::AtMost{1}},
    {"key words: the same for 30,000 English and 20,000 Chinese words", "KeyWordMemoryMixed/50000",
     "KeyWordHyperscanMemoryMixed/50000", bench::AtMost{1}},
    {"key words: the heap of 300 English words of 3 or 4 letters and 20 Chinese against the English ones alone",
     "KeyWordMemoryShortEnglishAndChinese/320", "KeyWordMemoryShortEnglish/300", bench::AtMost{1.5}},
    {"key words: the same, all 4,529 such words and 300 Chinese", "KeyWordMemoryAllShortEnglishAndChinese/4829",
     "KeyWordMemoryAllShortEnglish/4529", bench::AtMost{1.5}},
    {"key words: the same, 100,000 strings of 4 letters and 300 Chinese words",
     "KeyWordMemoryFourLettersAndChinese/100300", "KeyWordMemoryFourLetters/100000", bench::AtMost{1.5}},
    {"key words: the same, 300 Russian words of 3 or 4 letters and 20 Chinese",
     "KeyWordMemoryShortRussianAndChinese/320", "KeyWordMemoryShortRussian/300", bench::AtMost{1.5}},
};

/// A body of so many megabytes of one chunk, through a session of key-word control.
void SendBody(State& state, const std::string& word, const std::string& chunk) {
    // Without text, EnglishBytes returns an empty string, and a body sent in empty chunks would
    // never reach its size: the loop below would not end.
    if (EnglishFortunes().empty()) return state.SkipWithError("text is missing: make bench installs it");
    using namespace wd::key_word_control;
    // Takes each event and does nothing with it, so the time is that of the control and its
    // sessions. It is declared before the control and therefore outlives it.
    struct Sink : host::Service<IKeyWordControlEventsSink> {
        qor::ResultCode OnKeyWordFound(const wd::UserId*, const KeyWordEventRecord*) override {
            return qor::result::Ok;
        }
    } sink;
    host::Host host(wd::Module);
    host.Get<host::Pipeline>();
    const KeyWordSettings settings = {{u"S-1", false, {qor::text::NarrowToWide(word)}}};
    const auto control = qor::Fetch(*host.locator.Create<IKeyWordControlProvider>(wd::class_id::KeyWordControlProvider),
                                    &IKeyWordControlProvider::CreateKeyWordControl, &settings, &sink);

    const KeyWordSessionParams params{.url = "http://a.example/"};
    const auto bytes = qor::ByteRange::Of(chunk);
    const size_t size = state.range(0) * Megabyte;
    for (auto _ : state) {
        // Each iteration is one body with a session of its own, created for the user whose
        // settings hold the word. The cost of creating it is timed too and weighs less the larger
        // the body is.
        const auto session =
            qor::Fetch(*control, &IKeyWordControlSessionFactory::CreateSession, &settings[0].userId, &params);
        // Only whole chunks are sent. All callers pass 16 KB, so 1 MB is exactly 64 chunks and the
        // bytes reported below are the bytes sent. A chunk size that does not divide a megabyte
        // would send more than is reported.
        for (size_t sent = 0; sent < size; sent += chunk.size()) qor::CheckResult(session->CheckData(&bytes));
    }
    state.SetBytesProcessed(state.iterations() * size);
}

std::string EnglishBytes(size_t length) {
    return Repeated(EnglishFortunes(), length);
}

void KeyWordCleanBody(State& state) {
    SendBody(state, "absent word", EnglishBytes(ChunkBytes));
}
BENCHMARK(KeyWordCleanBody)->Arg(1)->Arg(16);

void KeyWordInEveryChunk(State& state) {
    const std::string word = "present word";
    // The English part is shortened by the 12 bytes of the word, so the chunk keeps its 16,384
    // bytes and the bodies stay equal in size to those of the other benchmarks.
    SendBody(state, word, EnglishBytes(ChunkBytes - word.size()) + word);
}
BENCHMARK(KeyWordInEveryChunk)->Arg(1)->Arg(16);

void KeyWordNearMisses(State& state) {
    // Every a of the body continues a possible match of the 100 that the word needs, and the b
    // never comes. A search that started over after each failure would compare up to 100 letters
    // at every position.
    SendBody(state, std::string(100, 'a') + 'b', std::string(ChunkBytes, 'a'));
}
BENCHMARK(KeyWordNearMisses)->Arg(1)->Arg(16);

void KeyWordEscapedUrl(State& state) {
    host::Host host(wd::Module);
    const auto words = MakeService(host, EnglishWords(100));
    // Builds %252525..., where each decoded %25 leaves a % that begins the next escape: %2525
    // becomes %25 and then %. Decoding the whole URL anew for each layer would take time that
    // grows with the square of its length.
    qor::WString url = u"%";
    while (url.size() < state.range(0) * Kilobyte) url += u"25";
    for (auto _ : state) qor::Fetch(*words, &service::IKeyWordControlSessionFactory::CreateSession, url);
    // Counts units and not bytes, in the same way for both lengths, so the ratio between them is
    // not affected.
    state.SetBytesProcessed(state.iterations() * url.size());
}
BENCHMARK(KeyWordEscapedUrl)->Arg(4)->Arg(64);

// Costs are for each byte or unit, so linear work gives about 1 whatever the size. With inputs 16
// times as long, quadratic work would come near 16, far beyond this allowance for noise.
constexpr bench::AtMost Linear{1.3};

const bench::Ratio costs[] = {
    {"key words: a byte of 16 MB against 1 MB", "KeyWordCleanBody/16", "KeyWordCleanBody/1", Linear},
    {"key words: the same with a word in every chunk", "KeyWordInEveryChunk/16", "KeyWordInEveryChunk/1", Linear},
    {"key words: the same for aaaa... and the word a...ab", "KeyWordNearMisses/16", "KeyWordNearMisses/1", Linear},
    {"key words: a byte of a URL of %252525..., 64 KB against 4 KB", "KeyWordEscapedUrl/64", "KeyWordEscapedUrl/4",
     Linear},
};

}  // namespace
