#include <random>
#include <set>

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

/// Different words, with the letter frequencies of English.
std::vector<std::string> MakeWords(size_t count, size_t shortest, size_t longest, uint32_t seed) {
    std::mt19937 random(seed);
    std::discrete_distribution<int> letter{82, 15, 28, 43, 127, 22, 20, 61, 70, 2,  8, 40, 24,
                                           67, 75, 19, 1,  60,  63, 91, 28, 10, 24, 2, 20, 1};
    std::set<std::string> seen;
    std::vector<std::string> words;
    while (words.size() < count) {
        std::string word(shortest + random() % (longest - shortest + 1), ' ');
        for (char& character : word) character = static_cast<char>('a' + letter(random));
        if (seen.insert(word).second) words.push_back(word);
    }
    return words;
}

/// Each list begins with the shorter ones.
std::vector<std::string> KeyWords(size_t count) {
    return MakeWords(count, 5, 10, 1);
}

/// Sentences of words that follow Zipf's law, one in a thousand a key word.
std::string MakeText(size_t length) {
    const auto vocabulary = MakeWords(20'000, 2, 9, 2), keyWords = KeyWords(100);
    std::vector<double> weights;
    while (weights.size() < vocabulary.size()) weights.push_back(1.0 / (weights.size() + 1));
    std::discrete_distribution<size_t> rank(weights.begin(), weights.end());

    std::mt19937 random(3);
    std::string text;
    for (bool beginsSentence = true; text.size() < length;) {
        std::string word = random() % 1000 ? vocabulary[rank(random)] : keyWords[random() % keyWords.size()];
        if (beginsSentence) word[0] += 'A' - 'a';
        beginsSentence = random() % 15 == 0;
        text += word + (beginsSentence ? ". " : " ");
    }
    text.resize(length);
    return text;
}

const std::vector<qor::WString>& WideChunks() {
    static const auto chunks = [] {
        const std::string text = MakeText(TextBytes / sizeof(char16_t));
        std::vector<qor::WString> wide;
        for (size_t at = 0, units = ChunkBytes / sizeof(char16_t); at < text.size(); at += units) {
            wide.push_back(qor::text::NarrowToWide(text.substr(at, units)));
        }
        return wide;
    }();
    return chunks;
}

qor::objptr_t<service::IKeyWordControlSessionFactory> MakeService(host::Host& host,
                                                                  const std::vector<std::string>& words) {
    service::KeyWordControlSettings settings;
    for (const std::string& word : words) settings.keyWords.push_back({qor::text::NarrowToWide(word)});
    auto made = host.locator.Create<service::IKeyWordControlSessionFactory>(wd::class_id::KeyWordSessionFactory);
    qor::CheckResult(qor::query_interface_cast<service::IKeyWordControlManager>(made)->SetSettings(settings));
    return made;
}

void KeyWordSearchText(State& state) {
    host::Host host(wd::Module);
    const auto words = MakeService(host, KeyWords(state.range(0)));
    const auto& chunks = WideChunks();
    for (auto _ : state) {
        const auto session = qor::Fetch(*words, &service::IKeyWordControlSessionFactory::CreateSession, u"");
        for (const qor::WString& chunk : chunks) session->SearchText(chunk);
        state.counters["found"] = qor::Fetch(*session, &service::IKeyWordControlSession::GetFoundKeyWords).size();
    }
    state.SetBytesProcessed(state.iterations() * TextBytes);
}
BENCHMARK(KeyWordSearchText)->Arg(100)->Arg(1000)->Arg(10000);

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
    const auto database = CompileForHyperscan(KeyWords(state.range(0)));
    hs_scratch_t* scratch = nullptr;
    qor::Check(hs_alloc_scratch(database.get(), &scratch) == HS_SUCCESS);
    const auto count = [](unsigned, unsigned long long, unsigned long long, unsigned, void* found) {
        ++*static_cast<size_t*>(found);
        return 0;
    };
    const auto& chunks = WideChunks();
    for (auto _ : state) {
        size_t found = 0;
        hs_stream_t* stream = nullptr;
        hs_open_stream(database.get(), 0, &stream);
        for (const qor::WString& chunk : chunks) {
            hs_scan_stream(stream, reinterpret_cast<const char*>(chunk.data()), ChunkBytes, 0, scratch, count, &found);
        }
        hs_close_stream(stream, scratch, count, &found);
        state.counters["found"] = found;
    }
    state.SetBytesProcessed(state.iterations() * TextBytes);
    hs_free_scratch(scratch);
}
BENCHMARK(KeyWordHyperscan)->Arg(100)->Arg(1000)->Arg(10000);

const bench::Ratio speeds[] = {
    {"key words: speed against Hyperscan, 100 words", "KeyWordHyperscan/100", "KeyWordSearchText/100",
     bench::AtLeast{0.75}},
    {"key words: speed against Hyperscan, 1,000 words", "KeyWordHyperscan/1000", "KeyWordSearchText/1000",
     bench::AtLeast{1}},
    {"key words: speed against Hyperscan, 10,000 words", "KeyWordHyperscan/10000", "KeyWordSearchText/10000",
     bench::AtLeast{1}},
};

/// A body of so many megabytes of one chunk, through a session of key-word control.
void SendBody(State& state, const std::string& word, const std::string& chunk) {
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
    SendBody(state, "absent word", MakeText(ChunkBytes));
}
BENCHMARK(KeyWordCleanBody)->Arg(1)->Arg(16);

void KeyWordInEveryChunk(State& state) {
    const std::string word = "present word";
    SendBody(state, word, MakeText(ChunkBytes - word.size()) + word);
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
