/*
 * Brings the escapes of a text to one spelling in a single pass that both public functions share;
 * they differ only in whether they name further characters to escape. Output is not read again, so
 * decoded characters never join into a new escape.
 */
#include "qor/network/escapes.h"

namespace qor::network {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// `escaped` of null escapes nothing that stands as itself.
std::string Normalize(std::string_view text, const std::string_view* escaped) {
    constexpr std::string_view Hex = "0123456789ABCDEF";
    std::string normal;
    normal.reserve(text.size());
    const auto escape = [&](unsigned char byte) { normal.append({'%', Hex[byte >> 4], Hex[byte & 0xF]}); };

    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // Three characters must remain, the "%" included; `low` is read only after a valid `high`,
        // so neither index leaves the text.
        const int high = text.size() - at >= 3 ? HexValue(text[at + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[at + 2]) : -1;
        if (byte == '%' && low >= 0) {
            // "%65" gives 6 * 16 + 5 = 101, the letter "e", and is decoded; "%2f" gives 47, a
            // slash, and stays an escape, as "%2F".
            const auto value = static_cast<unsigned char>(high * 16 + low);
            IsUnreserved(value) ? void(normal += static_cast<char>(value)) : escape(value);
            at += 2;
        } else if (byte == '%' || (escaped && (byte < 0x20 || byte >= 0x7F ||
                                               escaped->find(static_cast<char>(byte)) != escaped->npos))) {
            escape(byte);
        } else {
            normal += static_cast<char>(byte);
        }
    }
    return normal;
}

}  // namespace

std::string DecodeUnreserved(std::string_view text) {
    return Normalize(text, nullptr);
}

std::string EscapeAsSent(std::string_view text, std::string_view escaped) {
    return Normalize(text, &escaped);
}

}  // namespace qor::network
