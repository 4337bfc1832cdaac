#include "platform/sid.h"

#include <algorithm>
#include <charconv>

// A SID is a revision byte, a count of sub-authorities, a 48-bit big-endian authority, and the 32-bit little-endian
// sub-authorities.

namespace platform {
namespace {

constexpr uint8_t Revision = 1;
constexpr size_t AuthorityLength = 6;
constexpr size_t HeaderLength = 2 + AuthorityLength;
constexpr size_t SubAuthorityLength = 4;
constexpr uint64_t MaxAuthority = 0xffff'ffff'ffff;

char* WriteAuthority(char* out, char* end, std::span<const uint8_t> bytes) {
    uint64_t authority = 0;
    for (uint8_t byte : bytes) authority = authority << 8 | byte;
    if (authority <= UINT32_MAX) return std::to_chars(out, end, authority).ptr;

    out = std::copy_n("0x", 2, out);
    for (int shift = 44; shift >= 0; shift -= 4) *out++ = "0123456789ABCDEF"[authority >> shift & 0xf];
    return out;
}

/// Takes a dash and a number, decimal or hexadecimal, off the front of `text`.
std::optional<uint64_t> TakeNumber(std::string_view& text, uint64_t limit) {
    if (!text.starts_with('-')) return std::nullopt;
    const bool hexadecimal = text.starts_with("-0x") || text.starts_with("-0X");
    text.remove_prefix(hexadecimal ? 3 : 1);

    uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, hexadecimal ? 16 : 10);
    if (error != std::errc{} || number > limit) return std::nullopt;
    text.remove_prefix(end - text.data());
    return number;
}

}  // namespace

std::optional<size_t> SidLength(std::span<const uint8_t> bytes) {
    if (bytes.size() < HeaderLength || bytes[0] != Revision) return std::nullopt;
    const size_t length = HeaderLength + SubAuthorityLength * bytes[1];
    if (length > std::min(bytes.size(), MaxSidLength)) return std::nullopt;
    return length;
}

std::optional<std::u16string> SidToText(std::span<const uint8_t> sid) {
    const auto length = SidLength(sid);
    if (!length) return std::nullopt;

    char text[192] = "S-1-";  // the longest has 183 characters
    char* out = WriteAuthority(text + 4, std::end(text), sid.subspan(2, AuthorityLength));
    for (size_t at = HeaderLength; at < *length; at += SubAuthorityLength) {
        uint32_t subAuthority = 0;
        for (size_t i = SubAuthorityLength; i-- > 0;) subAuthority = subAuthority << 8 | sid[at + i];
        *out++ = '-';
        out = std::to_chars(out, std::end(text), subAuthority).ptr;
    }
    return std::u16string(text, out);
}

std::optional<std::vector<uint8_t>> SidFromText(std::u16string_view text) {
    if (std::ranges::any_of(text, [](char16_t unit) { return unit > 0x7f; })) return std::nullopt;
    const std::string narrow(text.begin(), text.end());
    std::string_view rest = narrow;
    if (!rest.starts_with('S') && !rest.starts_with('s')) return std::nullopt;
    rest.remove_prefix(1);

    if (TakeNumber(rest, Revision) != Revision) return std::nullopt;
    const auto authority = TakeNumber(rest, MaxAuthority);
    if (!authority) return std::nullopt;

    std::vector<uint8_t> sid(HeaderLength);
    sid[0] = Revision;
    for (size_t i = 0; i < AuthorityLength; ++i) sid[HeaderLength - 1 - i] = static_cast<uint8_t>(*authority >> 8 * i);
    do {
        const auto subAuthority = TakeNumber(rest, UINT32_MAX);
        if (!subAuthority || sid.size() == MaxSidLength) return std::nullopt;
        for (size_t i = 0; i < SubAuthorityLength; ++i) sid.push_back(static_cast<uint8_t>(*subAuthority >> 8 * i));
        ++sid[1];
    } while (!rest.empty());
    return sid;
}

}  // namespace platform
