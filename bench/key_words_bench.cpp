#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include <hs.h>

#include "api/key_word_control.h"
#include "api/key_word_service.h"
#include "bench/bench.h"
#include "qor/text/cast.h"

namespace {

namespace service = wd::services::key_word_control;
using benchmark::State;

constexpr size_t Kilobyte = 1024;
constexpr size_t Megabyte = 1024 * Kilobyte;
constexpr size_t ChunkBytes = 16 * Kilobyte;
constexpr size_t TextBytes = 8 * Megabyte;

/// Of the bench's packages: English text and dictionary words. Empty when they are not installed.
constexpr std::string_view TextFolder = "/usr/share/games/fortunes";
constexpr std::string_view DictionaryFile = "/usr/share/dict/american-english-large";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// The fortunes of every file, over and over.
std::string EnglishText(size_t length) {
    static const std::string fortunes = [] {
        std::set<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(TextFolder, error)) {
            if (entry.is_regular_file() && !entry.is_symlink() && !entry.path().has_extension()) files.insert(entry);
        }
        std::string text;
        for (const auto& file : files) text += ReadFile(file);
        return text;
    }();
    std::string text;
    while (!fortunes.empty() && text.size() < length) text += fortunes.substr(0, length - text.size());
    return text;
}

/// Different lower-case words of six letters or more, in an order of their own.
std::vector<std::string> KeyWords(size_t count) {
    static const std::vector<std::string> dictionary = [] {
        std::vector<std::string> words;
        std::istringstream lines(ReadFile(std::string(DictionaryFile)));
        for (std::string line; std::getline(lines, line);) {
            if (line.size() >= 6 && std::ranges::all_of(line, [](char c) { return 'a' <= c && c <= 'z'; })) {
                words.push_back(line);
            }
        }
        std::ranges::shuffle(words, std::mt19937(1));
        return words;
    }();
    return {dictionary.begin(), dictionary.begin() + std::min(count, dictionary.size())};
}

std::vector<qor::WString> Chunked(const std::string& text) {
    std::vector<qor::WString> wide;
    for (size_t at = 0, units = ChunkBytes / sizeof(char16_t); at < text.size(); at += units) {
        wide.push_back(qor::text::NarrowToWide(text.substr(at, units)));
    }
    return wide;
}

size_t BytesOf(const std::vector<qor::WString>& chunks) {
    size_t bytes = 0;
    for (const qor::WString& chunk : chunks) bytes += chunk.size() * sizeof(char16_t);
    return bytes;
}

const std::vector<qor::WString>& WideChunks() {
    static const auto chunks = Chunked(EnglishText(TextBytes / sizeof(char16_t)));
    return chunks;
}

/// False, with the reason, when the words or the text are missing.
bool HasTheData(State& state, size_t words) {
    if (KeyWords(words).size() == words && !WideChunks().empty()) return true;
    state.SkipWithError("English text or words are missing: make bench installs them");
    return false;
}

qor::objptr_t<service::IKeyWordControlSessionFactory> MakeService(host::Host& host,
                                                                  const std::vector<std::string>& words) {
    service::KeyWordControlSettings settings;
    for (const std::string& word : words) settings.keyWords.push_back({qor::text::NarrowToWide(word)});
    auto made = host.locator.Create<service::IKeyWordControlSessionFactory>(wd::class_id::KeyWordSessionFactory);
    qor::CheckResult(qor::query_interface_cast<service::IKeyWordControlManager>(made)->SetSettings(settings));
    return made;
}

size_t CountFound(service::IKeyWordControlSessionFactory& words, const std::vector<qor::WString>& chunks) {
    const auto session = qor::Fetch(words, &service::IKeyWordControlSessionFactory::CreateSession, u"");
    for (const qor::WString& chunk : chunks) session->SearchText(chunk);
    return qor::Fetch(*session, &service::IKeyWordControlSession::GetFoundKeyWords).size();
}

/// Searches the chunks with the words, both in UTF-16LE.
void SearchWithService(State& state, const std::vector<std::string>& keyWords,
                       const std::vector<qor::WString>& chunks) {
    host::Host host(wd::Module);
    const auto words = MakeService(host, keyWords);
    for (auto _ : state) state.counters["found"] = CountFound(*words, chunks);
    state.SetBytesProcessed(state.iterations() * BytesOf(chunks));
}

void KeyWordSearchText(State& state) {
    if (HasTheData(state, state.range(0))) SearchWithService(state, KeyWords(state.range(0)), WideChunks());
}
BENCHMARK(KeyWordSearchText)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(100000);

std::unique_ptr<hs_database_t, decltype(&hs_free_database)> CompileForHyperscan(const std::vector<std::string>& words) {
    std::vector<qor::WString> wide;
    for (const std::string& word : words) wide.push_back(qor::text::NarrowToWide(word));
    std::vector<const char*> patterns;
    std::vector<size_t> lengths;
    std::vector<unsigned> ids, flags(words.size(), HS_FLAG_CASELESS);
    for (const qor::WString& word : wide) {
        patterns.push_back(reinterpret_cast<const char*>(word.data()));
        lengths.push_back(word.size() * sizeof(char16_t));
        ids.push_back(ids.size());
    }
    hs_database_t* database = nullptr;
    hs_compile_error_t* error = nullptr;
    qor::Check(hs_compile_lit_multi(patterns.data(), flags.data(), ids.data(), lengths.data(), words.size(),
                                    HS_MODE_STREAM, nullptr, &database, &error) == HS_SUCCESS);
    return {database, hs_free_database};
}

void KeyWordHyperscan(State& state) {
    if (!HasTheData(state, state.range(0))) return;
    const auto words = KeyWords(state.range(0));
    const auto database = CompileForHyperscan(words);
    hs_scratch_t* scratch = nullptr;
    qor::Check(hs_alloc_scratch(database.get(), &scratch) == HS_SUCCESS);
    const auto& chunks = WideChunks();
    const auto scan = [&](match_event_handler onMatch, void* context) {
        hs_stream_t* stream = nullptr;
        hs_open_stream(database.get(), 0, &stream);
        for (const qor::WString& chunk : chunks) {
            hs_scan_stream(stream, reinterpret_cast<const char*>(chunk.data()), chunk.size() * sizeof(char16_t), 0,
                           scratch, onMatch, context);
        }
        hs_close_stream(stream, scratch, onMatch, context);
    };
    const auto count = [](unsigned, unsigned long long, unsigned long long, unsigned, void* found) {
        ++*static_cast<size_t*>(found);
        return 0;
    };
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        scan(count, &found);
    }
    state.SetBytesProcessed(state.iterations() * BytesOf(chunks));

    // The service records each word up to a bound, and is compared with a count that stops there too.
    struct Records {
        std::vector<uint32_t> ofWord;
        size_t count = 0;
    } records{std::vector<uint32_t>(words.size())};
    scan(
        [](unsigned id, unsigned long long, unsigned long long, unsigned, void* context) {
            Records& records = *static_cast<Records*>(context);
            if (records.ofWord[id]++ < service::IKeyWordControlSession::MostRecordsOfAWord) ++records.count;
            return 0;
        },
        &records);
    hs_free_scratch(scratch);
    state.counters["found"] = records.count;

    host::Host host(wd::Module);
    if (CountFound(*MakeService(host, words), chunks) != records.count) state.SkipWithError("the counts differ");
}
BENCHMARK(KeyWordHyperscan)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(100000);

const bench::Ratio speeds[] = {
    {"key words: speed against Hyperscan, 10 words", "KeyWordHyperscan/10", "KeyWordSearchText/10", bench::AtLeast{1}},
    {"key words: speed against Hyperscan, 100 words", "KeyWordHyperscan/100", "KeyWordSearchText/100",
     bench::AtLeast{1}},
    {"key words: speed against Hyperscan, 1,000 words", "KeyWordHyperscan/1000", "KeyWordSearchText/1000",
     bench::AtLeast{1}},
    {"key words: speed against Hyperscan, 10,000 words", "KeyWordHyperscan/10000", "KeyWordSearchText/10000",
     bench::AtLeast{1}},
    {"key words: speed against Hyperscan, 30,000 words", "KeyWordHyperscan/30000", "KeyWordSearchText/30000",
     bench::AtLeast{1}},
    {"key words: speed against Hyperscan, 100,000 words", "KeyWordHyperscan/100000", "KeyWordSearchText/100000",
     bench::AtLeast{1}},
};

/// Words that begin with runs of up to 64 a, over a text of nothing but a.
void KeyWordHostileText(State& state) {
    if (!HasTheData(state, state.range(0))) return;
    std::vector<std::string> words = KeyWords(state.range(0));
    for (size_t i = 0; i < words.size(); ++i) words[i] = std::string(1 + i % 64, 'a') + words[i];
    static const auto chunks = Chunked(std::string(TextBytes / sizeof(char16_t), 'a'));
    SearchWithService(state, words, chunks);
}
BENCHMARK(KeyWordHostileText)->Arg(100)->Arg(30000);

/// One word of 100,000 letters over a body of 1 MB of its first letter, and over English.
const std::string LongWord = std::string(99'999, 'a') + 'b';

void KeyWordLongWord(State& state) {
    static const auto chunks = Chunked(std::string(Megabyte / sizeof(char16_t), 'a'));
    SearchWithService(state, {LongWord}, chunks);
}
BENCHMARK(KeyWordLongWord);

void KeyWordLongWordInEnglish(State& state) {
    if (HasTheData(state, 0)) SearchWithService(state, {LongWord}, WideChunks());
}
BENCHMARK(KeyWordLongWordInEnglish);

/// The time that a list takes to be ready for its first search.
void KeyWordBuild(State& state) {
    if (!HasTheData(state, state.range(0))) return;
    host::Host host(wd::Module);
    const auto words = KeyWords(state.range(0));
    for (auto _ : state) MakeService(host, words);
}
BENCHMARK(KeyWordBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void KeyWordHyperscanBuild(State& state) {
    if (!HasTheData(state, state.range(0))) return;
    const auto words = KeyWords(state.range(0));
    for (auto _ : state) CompileForHyperscan(words);
}
BENCHMARK(KeyWordHyperscanBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

constexpr bench::AtMost Twice{2};

const bench::Ratio hostile[] = {
    {"key words: a byte of aaaa... against one of English, 100 words", "KeyWordHostileText/100",
     "KeyWordSearchText/100", Twice},
    {"key words: the same with 30,000 words", "KeyWordHostileText/30000", "KeyWordSearchText/30000", Twice},
    {"key words: a byte of aaaa... with a word of 100,000 letters against one of English with it", "KeyWordLongWord",
     "KeyWordLongWordInEnglish", Twice},
    {"key words: the same against one of English with 10 words", "KeyWordLongWord", "KeyWordSearchText/10", Twice},
    {"key words: the time to build 10,000 words against Hyperscan's", "KeyWordBuild/10000",
     "KeyWordHyperscanBuild/10000", bench::AtMost{1}},
    {"key words: the same for 100,000 words", "KeyWordBuild/100000", "KeyWordHyperscanBuild/100000", bench::AtMost{1}},
};

/// A body of so many megabytes of one chunk, through a session of key-word control.
void SendBody(State& state, const std::string& word, const std::string& chunk) {
    if (!HasTheData(state, 0)) return;
    using namespace wd::key_word_control;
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
        const auto session =
            qor::Fetch(*control, &IKeyWordControlSessionFactory::CreateSession, &settings[0].userId, &params);
        for (size_t sent = 0; sent < size; sent += chunk.size()) qor::CheckResult(session->CheckData(&bytes));
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void KeyWordCleanBody(State& state) {
    SendBody(state, "absent word", EnglishText(ChunkBytes));
}
BENCHMARK(KeyWordCleanBody)->Arg(1)->Arg(16);

void KeyWordInEveryChunk(State& state) {
    const std::string word = "present word";
    SendBody(state, word, EnglishText(ChunkBytes - word.size()) + word);
}
BENCHMARK(KeyWordInEveryChunk)->Arg(1)->Arg(16);

void KeyWordNearMisses(State& state) {
    SendBody(state, std::string(100, 'a') + 'b', std::string(ChunkBytes, 'a'));
}
BENCHMARK(KeyWordNearMisses)->Arg(1)->Arg(16);

void KeyWordEscapedUrl(State& state) {
    host::Host host(wd::Module);
    const auto words = MakeService(host, KeyWords(100));
    qor::WString url = u"%";
    while (url.size() < state.range(0) * Kilobyte) url += u"25";
    for (auto _ : state) qor::Fetch(*words, &service::IKeyWordControlSessionFactory::CreateSession, url);
    state.SetBytesProcessed(state.iterations() * url.size());
}
BENCHMARK(KeyWordEscapedUrl)->Arg(4)->Arg(64);

constexpr bench::AtMost Linear{1.3};

const bench::Ratio costs[] = {
    {"key words: a byte of 16 MB against 1 MB", "KeyWordCleanBody/16", "KeyWordCleanBody/1", Linear},
    {"key words: the same with a word in every chunk", "KeyWordInEveryChunk/16", "KeyWordInEveryChunk/1", Linear},
    {"key words: the same for aaaa... and the word a...ab", "KeyWordNearMisses/16", "KeyWordNearMisses/1", Linear},
    {"key words: a byte of a URL of %252525..., 64 KB against 4 KB", "KeyWordEscapedUrl/64", "KeyWordEscapedUrl/4",
     Linear},
};

}  // namespace
