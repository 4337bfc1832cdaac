#include "platform/zone_file.h"

#include <cstdint>
#include <optional>

namespace platform {
namespace {

constexpr std::string_view Magic = "TZif";
constexpr size_t HeaderSize = 44;
constexpr size_t CountsAt = 20;
constexpr size_t TypeSize = 6;  // a signed 32-bit offset from UTC, whether it is daylight time, its abbreviation

/// Takes the file apart from its start, part by part.
class Reader {
public:
    explicit Reader(std::string_view file) : rest_(file) {}

    /// The next `size` bytes, or nothing where fewer are left.
    std::optional<std::string_view> Take(uint64_t size) {
        if (size > rest_.size()) return std::nullopt;
        const std::string_view part = rest_.substr(0, size);
        rest_.remove_prefix(size);
        return part;
    }

    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

/// A big-endian number of `size` bytes, two's complement.
int64_t SignedAt(std::string_view bytes, size_t at, size_t size) {
    uint64_t number = 0;
    for (size_t i = 0; i < size; ++i) number = number << 8 | static_cast<unsigned char>(bytes[at + i]);
    const size_t unused = 64 - size * 8;
    return static_cast<int64_t>(number << unused) >> unused;
}

uint32_t CountAt(std::string_view header, size_t at) {
    return static_cast<uint32_t>(SignedAt(header, at, 4));
}

bool AreFlags(std::string_view bytes) {
    return bytes.find_first_not_of(std::string_view("\0\1", 2)) == bytes.npos;
}

/// A header and its data block, with times of `timeSize` bytes. Gives the header's version.
std::optional<char> ReadBlock(Reader& reader, size_t timeSize) {
    const auto header = reader.Take(HeaderSize);
    if (!header || !header->starts_with(Magic)) return std::nullopt;
    const char version = (*header)[Magic.size()];
    // Six counts of four bytes end the header.
    const auto count = [&](int index) { return CountAt(*header, CountsAt + 4 * index); };
    const uint32_t isUtCount = count(0), isStdCount = count(1), leapCount = count(2), timeCount = count(3),
                   typeCount = count(4), charCount = count(5);
    if (typeCount == 0 || charCount == 0 || (isUtCount != 0 && isUtCount != typeCount) ||
        (isStdCount != 0 && isStdCount != typeCount))
        return std::nullopt;

    const auto times = reader.Take(uint64_t{timeCount} * timeSize);
    const auto transitionTypes = reader.Take(timeCount);
    const auto types = reader.Take(uint64_t{typeCount} * TypeSize);
    const auto abbreviations = reader.Take(charCount);
    const auto leaps = reader.Take(uint64_t{leapCount} * (timeSize + 4));
    const auto isStd = reader.Take(isStdCount);
    const auto isUt = reader.Take(isUtCount);
    if (!times || !transitionTypes || !types || !abbreviations || !leaps || !isStd || !isUt) return std::nullopt;
    if (!AreFlags(*isStd) || !AreFlags(*isUt) || abbreviations->back() != '\0') return std::nullopt;

    for (size_t i = 1; i < timeCount; ++i) {
        if (SignedAt(*times, (i - 1) * timeSize, timeSize) >= SignedAt(*times, i * timeSize, timeSize))
            return std::nullopt;
    }
    for (const char type : *transitionTypes) {
        if (static_cast<unsigned char>(type) >= typeCount) return std::nullopt;
    }
    for (size_t at = 0; at < types->size(); at += TypeSize) {
        if (SignedAt(*types, at, 4) == INT32_MIN || !AreFlags(types->substr(at + 4, 1)) ||
            static_cast<unsigned char>((*types)[at + 5]) >= charCount)
            return std::nullopt;
    }
    return version;
}

}  // namespace

bool IsWholeZoneFile(std::string_view file) {
    Reader reader(file);
    const std::optional<char> version = ReadBlock(reader, 4);
    if (version == '\0') return reader.Rest().empty();
    if (!version || *version < '2' || *version > '9' || ReadBlock(reader, 8) != version) return false;

    // The footer: a rule such as "CET-1CEST,M3.5.0,M10.5.0/3", or none, between two line feeds.
    const std::string_view footer = reader.Rest();
    return footer.size() >= 2 && footer.front() == '\n' && footer.back() == '\n' &&
           footer.substr(1, footer.size() - 2).find_first_of(std::string_view("\n\0", 2)) == footer.npos;
}

}  // namespace platform
