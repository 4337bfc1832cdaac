/*
 * Writes the block page and reads the reason back out of it, both relying on the same opening text
 * and table of entities.
 */
#include "host/http/block_pages.h"

#include <boost/algorithm/string/replace.hpp>

namespace host {
namespace {

// The ampersand has to stay first: replaced later, it would turn the "&lt;" made from "<" into
// "&amp;lt;". Decoding goes backwards for the same reason.
constexpr std::pair<const char*, const char*> Entities[] = {
    {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}, {"'", "&#39;"}};

constexpr std::string_view BeforeReason = "<html><head><title>Blocked: ";

}  // namespace

std::string EscapeHtml(std::string_view text) {
    std::string escaped(text);
    for (const auto& [character, entity] : Entities) boost::replace_all(escaped, character, entity);
    return escaped;
}

std::string ComposeBlockPage(std::string_view reason, std::string_view url) {
    return std::string(BeforeReason) + EscapeHtml(reason) + "</title></head><body><p>" + EscapeHtml(url) +
           " is blocked: " + EscapeHtml(reason) + "</p></body></html>";
}

std::optional<std::string> ReasonOnBlockPage(std::string_view html) {
    if (!html.starts_with(BeforeReason)) return std::nullopt;
    html.remove_prefix(BeforeReason.size());
    // An escaped reason holds no "<", so the first one belongs to the closing title tag.
    std::string reason(html.substr(0, html.find('<')));
    for (auto entry = std::rbegin(Entities); entry != std::rend(Entities); ++entry) {
        boost::replace_all(reason, entry->second, entry->first);
    }
    return reason;
}

}  // namespace host
