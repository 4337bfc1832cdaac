#include <bitset>
#include <cstdlib>
#include <optional>

#include "fuzz/target.h"
#include "qor/types/byte_range.h"
#include "services/key_word_control/signature_tree/literal_table.h"

namespace fuzz {
namespace {

using namespace wd::services::key_word_control::signature_tree;

/// Ids, each with the offset at which its match ends.
using Matches = std::set<std::pair<uint32_t, size_t>>;

/// The bytes that each place of a signature accepts.
using Pattern = std::vector<std::bitset<256>>;

constexpr char Escape = '\x9b';
enum Element : uint8_t { And = 0x00, Or = 0x01, Range = 0x10 };
constexpr std::string_view Gap = "\x9b\x11";

constexpr size_t MaxSignatures = 32;

/// Each gap multiplies the partial matches by up to the length of the text.
constexpr size_t MaxTextWithGaps = 64;

constexpr TreeAllocator Heap = {
    .alloc = [](void*, size_t size) { return std::malloc(size); },
    .realloc = [](void*, void* block, size_t size) { return std::realloc(block, size); },
    .free = [](void*, void* block) { std::free(block); },
};

/// Of a signature that the tree took. Nothing when it has a gap, or an element that never matches.
std::optional<Pattern> ReadPattern(std::string_view signature) {
    Pattern pattern;
    for (size_t at = 0; at < signature.size();) {
        auto& accepted = pattern.emplace_back();
        if (signature[at] != Escape || signature.at(++at) == Escape) {
            accepted.set(static_cast<uint8_t>(signature[at++]));
            continue;
        }
        const uint8_t element = signature[at++];
        if (element != And && element != Or && element != Range) return std::nullopt;
        const uint8_t a = signature.at(at++), b = signature.at(at++);
        for (size_t x = 0; x < accepted.size(); ++x) {
            accepted[x] = element == And ? (x & a) == b : element == Or ? (x | a) == b : a <= x && x <= b;
        }
    }
    return pattern;
}

Matches SearchNaively(const std::map<uint32_t, Pattern>& patterns, std::string_view text) {
    const auto accepts = [](const auto& accepted, uint8_t byte) { return accepted[byte]; };
    Matches matches;
    for (const auto& [id, pattern] : patterns) {
        for (size_t start = 0; start + pattern.size() <= text.size(); ++start) {
            if (std::ranges::equal(pattern, text.substr(start, pattern.size()), accepts)) {
                matches.emplace(id, start + pattern.size());
            }
        }
    }
    return matches;
}

Matches Search(const TreeContext& tree, const std::vector<std::string>& chunks) {
    const auto onFound = [](void* matches, uint32_t id, int32_t, uint64_t start, uint32_t length) {
        static_cast<Matches*>(matches)->emplace(id, start + length);
        return qor::result::Ok;
    };
    Matches matches;
    TreeContext* searcher = nullptr;
    if (TreeGetSeacherContext(&tree, nullptr, &searcher) == UnknownTag) return matches;
    for (const std::string& chunk : chunks) {
        const auto size = static_cast<uint32_t>(chunk.size());
        Require(
            qor::Succeeded(TreeSearchData(searcher, qor::ByteRange::Of(chunk).first, size, size, onFound, &matches)));
    }
    TreeReleaseSearcherContext(searcher);
    return matches;
}

/// Of a text of whole units, in chunks cut where those of `chunks` are, or after the unit that they cut. Its ends are
/// in bytes.
Matches Search(const LiteralTable& table, const std::vector<std::string>& chunks) {
    Matches matches;
    LiteralTable::State state = LiteralTable::Start;
    constexpr int NoLowByte = -1;  // not an optional, which GCC 12 for i686 takes for uninitialised here
    int low = NoLowByte;
    size_t position = 0;
    for (const std::string& chunk : chunks) {
        std::u16string units;
        for (const char byte : chunk) {
            if (low == NoLowByte) {
                low = static_cast<uint8_t>(byte);
                continue;
            }
            units.push_back(static_cast<char16_t>(low | static_cast<uint8_t>(byte) << 8));
            low = NoLowByte;
        }
        for (const auto& hit : table.Search(state, units)) matches.emplace(hit.id, 2 * (position + hit.end));
        position += units.size();
    }
    return matches;
}

size_t CountGaps(std::string_view signature) {
    size_t gaps = 0;
    for (size_t at = 0; (at = signature.find(Gap, at)) != signature.npos; ++at) ++gaps;
    return gaps;
}

}  // namespace

/// The input is a line for each signature, an empty line, and a text in chunks.
void FuzzSignatures(Input input) {
    TreeContext* tree = nullptr;
    Require(TreeInit(&Heap, &tree) == qor::result::Ok);
    const std::unique_ptr<TreeContext, decltype(&TreeDone)> owner(tree, TreeDone);

    std::map<uint32_t, Pattern> patterns;
    size_t mostGaps = 0;
    for (uint32_t id = 1; id <= MaxSignatures; ++id) {
        const std::string_view signature = input.TakeLine();
        if (signature.empty()) break;
        const auto size = static_cast<uint32_t>(signature.size());
        if (TreeAddSignature(tree, qor::ByteRange::Of(signature).first, size, id, nullptr) != qor::result::Ok) continue;
        if (auto pattern = ReadPattern(signature)) patterns.emplace(id, std::move(*pattern));
        mostGaps = std::max(mostGaps, CountGaps(signature));
    }

    const std::vector<std::string> chunks = input.Chunks();
    const std::string text = Join(chunks);
    if (text.empty() || mostGaps > 2 || (mostGaps > 0 && text.size() > MaxTextWithGaps)) return;

    Matches found = Search(*tree, chunks);
    Require(found == Search(*tree, {text}));
    std::erase_if(found, [&](const auto& match) { return !patterns.contains(match.first); });
    Require(found == SearchNaively(patterns, text));

    // Only a tree of whole units has a table, which finds those that begin with a unit.
    if (const auto table = LiteralTable::Derive(*tree); table && text.size() % 2 == 0) {
        std::erase_if(found, [](const auto& match) { return match.second % 2 != 0; });
        Require(Search(*table, chunks) == found);
    }
}

}  // namespace fuzz
