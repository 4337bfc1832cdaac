#include "host/http/served_address.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <ranges>
#include <vector>

#include "qor/network/escapes.h"
#include "qor/text/ascii.h"

namespace host {
namespace {

using Ipv6 = std::array<uint16_t, 8>;

/// The whole of `digits`, a number of at most `maxDigits` digits and no greater than `max`; none for any other text.
std::optional<unsigned> ReadNumber(std::string_view digits, size_t maxDigits, int base, unsigned max) {
    unsigned value = 0;
    const char* end = digits.data() + digits.size();
    if (digits.empty() || digits.size() > maxDigits || std::from_chars(digits.data(), end, value, base).ptr != end ||
        value > max) {
        return std::nullopt;
    }
    return value;
}

/// Appends the two groups of "192.0.2.1". False for any other text.
bool ReadIpv4(std::string_view text, std::vector<uint16_t>& groups) {
    std::vector<unsigned> parts;
    for (const auto range : std::views::split(text, '.')) {
        const auto part = ReadNumber({range.begin(), range.end()}, 3, 10, 255);
        if (!part || parts.size() == 4) return false;
        parts.push_back(*part);
    }
    if (parts.size() != 4) return false;
    groups.push_back(static_cast<uint16_t>(parts[0] << 8 | parts[1]));
    groups.push_back(static_cast<uint16_t>(parts[2] << 8 | parts[3]));
    return true;
}

/// Appends the groups of "1:0:ffff" or, where `mayEndInIpv4`, of "1:192.0.2.1". False for any other text.
bool ReadGroups(std::string_view text, bool mayEndInIpv4, std::vector<uint16_t>& groups) {
    if (text.empty()) return true;
    for (const auto range : std::views::split(text, ':')) {
        const std::string_view piece(range.begin(), range.end());
        const bool isLast = piece.data() + piece.size() == text.data() + text.size();
        if (mayEndInIpv4 && isLast && piece.find('.') != piece.npos) return ReadIpv4(piece, groups);
        const auto group = ReadNumber(piece, 4, 16, 0xFFFF);
        if (!group) return false;
        groups.push_back(static_cast<uint16_t>(*group));
    }
    return true;
}

std::optional<Ipv6> ParseIpv6(std::string_view text) {
    const size_t gap = text.find("::");
    std::vector<uint16_t> head, tail;
    if (gap == text.npos) {
        if (!ReadGroups(text, true, head) || head.size() != 8) return std::nullopt;
    } else if (!ReadGroups(text.substr(0, gap), false, head) || !ReadGroups(text.substr(gap + 2), true, tail) ||
               head.size() + tail.size() > 7) {
        return std::nullopt;
    }
    Ipv6 address{};
    std::ranges::copy(head, address.begin());
    std::ranges::copy(tail, address.end() - static_cast<ptrdiff_t>(tail.size()));
    return address;
}

/// In lower-case hex without leading zeros, with the first of the longest runs of two or more zeros as "::".
std::string Ipv6Text(const Ipv6& address) {
    size_t runStart = address.size(), runLength = 1;
    for (size_t at = 0; at < address.size();) {
        const size_t end =
            std::find_if(address.begin() + at, address.end(), [](uint16_t g) { return g != 0; }) - address.begin();
        if (end - at > runLength) std::tie(runStart, runLength) = std::pair(at, end - at);
        at = end == at ? at + 1 : end;
    }
    std::string text = "[";
    for (size_t at = 0; at < address.size(); ++at) {
        if (at == runStart) {
            text += "::";
            at += runLength - 1;
            continue;
        }
        if (!text.ends_with(':') && at > 0) text += ':';
        std::array<char, 4> digits{};
        text.append(digits.data(), std::to_chars(digits.begin(), digits.end(), address[at], 16).ptr);
    }
    return text + "]";
}

}  // namespace

std::string ServedHost(std::string_view host) {
    std::string served = qor::network::DecodeUnreserved(host);
    served.erase(served.find_last_not_of('.') + 1);
    std::ranges::transform(served, served.begin(), qor::text::ToAsciiLower<char>);
    if (served.starts_with('[') && served.ends_with(']')) {
        if (const auto address = ParseIpv6(std::string_view(served).substr(1, served.size() - 2))) {
            return Ipv6Text(*address);
        }
    }
    return served;
}

std::string ServedPath(std::string_view path) {
    const std::string escaped = qor::network::EscapeAsSent(path, qor::network::PathEscapes);
    std::string served;  // the segments kept, none of them empty, each after a slash but the first
    bool endsWithSlash = false;
    for (const auto range : std::views::split(std::string_view(escaped), '/')) {
        const std::string_view segment(range.begin(), range.end());
        endsWithSlash = segment.empty() || segment == "." || segment == "..";
        if (const size_t last = served.rfind('/'); segment == "..") served.erase(last == served.npos ? 0 : last);
        if (!endsWithSlash) served.append(served.empty() ? "" : "/").append(segment);
    }
    if (endsWithSlash && !served.empty()) served += '/';
    return served;
}

}  // namespace host
