/*
 * Compiles masks into pairs of wildcard patterns, one for the host and one for the path, and holds
 * URLs against them. Masks and URLs both pass through `LocationOf`, so they are compared in the
 * same form. A parsed URL tries its own host first and asks the resolver for aliases only when
 * that fails.
 */
#include "host/web_sites/url_masks.h"

#include <ranges>

#include "host/http/served_address.h"
#include "qor/network/url.h"
#include "qor/text/ascii.h"
#include "qor/text/cast.h"

namespace host {
namespace {

using namespace url_mask_processing;
using wd::services::IHostResolver;

/// Both in lower case, and the path without its leading slash.
struct Location {
    std::string host;
    std::string path;
};

void ToLower(std::string& text) {
    std::ranges::transform(text, text.begin(), qor::text::ToAsciiLower<char>);
}

Location LocationOf(std::u16string_view url) {
    const std::string text = qor::text::WideToStdString(url);
    const auto parts = qor::network::ParseUrl(text);
    Location location{ServedHost(parts.host), ServedPath(parts.path)};
    ToLower(location.path);
    return location;
}

bool IsAddress(std::string_view host) {
    return !host.empty() && host.find_first_not_of("0123456789.") == host.npos;
}

// Pieces between stars are taken in order, each at its leftmost place, which leaves the most text
// for the rest. For "a*b*c" and "axbyc", "a" is cut off, "b" is found at 1 in "xbyc", and the
// remaining "yc" ends with "c".
bool MatchesWildcards(std::string_view pattern, std::string_view text) {
    const size_t firstStar = pattern.find('*');
    if (firstStar == pattern.npos) return pattern == text;
    if (!text.starts_with(pattern.substr(0, firstStar))) return false;
    // Cutting the opening off keeps it from sharing letters with the ending: "ab*ba" does not
    // match "aba".
    text.remove_prefix(firstStar);
    pattern.remove_prefix(firstStar + 1);

    for (size_t star; (star = pattern.find('*')) != pattern.npos; pattern.remove_prefix(star + 1)) {
        const size_t found = text.find(pattern.substr(0, star));
        if (found == text.npos) return false;
        // Skips the piece and what lies before it. Two stars in a row give an empty piece, which
        // skips nothing.
        text.remove_prefix(found + star);
    }
    return text.ends_with(pattern);
}

/// Any number of masks, compiled.
class Masks : public qor::SimpleObjectBase<IUrlMaskList, IUrlMask> {
public:
    void Add(std::u16string_view mask, bool expand) {
        if (mask.empty() || mask.find(u' ') != mask.npos) throw qor::InvalidArgumentException(u"Not a mask");
        auto [host, path] = LocationOf(mask);
        // One address is enough to set this for the whole list.
        hasAddresses_ |= IsAddress(host);
        for (const std::string& hostPattern : {host, "*." + host}) {
            if (path.empty()) {
                patterns_.push_back({hostPattern, "*"});
            } else {
                patterns_.push_back({hostPattern, path});
                // Below the path are its own segments, not every path that begins with its letters.
                if (expand) patterns_.push_back({hostPattern, path.ends_with('/') ? path + "*" : path + "/*"});
            }
            if (!expand) break;
        }
    }

    bool HasAddresses() const { return hasAddresses_; }

    bool Covers(std::string_view host, std::string_view path) const {
        return std::ranges::any_of(patterns_, [&](const Location& pattern) {
            return MatchesWildcards(pattern.host, host) && MatchesWildcards(pattern.path, path);
        });
    }

    // Uses no resolver, so here a name does not match its address.
    qor::ResultCode Match(const qor::WString& url, bool* matched) override {
        return qor::Boundary(nullptr, [&] {
            const Location location = LocationOf(url);
            *matched = Covers(location.host, location.path);
        });
    }

private:
    std::vector<Location> patterns_;
    bool hasAddresses_ = false;
};

class ParsedUrl : public qor::SimpleObjectBase<IParsedUrl> {
public:
    ParsedUrl(const UrlMasks::Parser& parser, Location location, IHostResolver* resolver)
        : parser_(parser), location_(std::move(location)), resolver_(resolver) {}

    qor::ResultCode Match(IUrlMask* mask, bool* matched) override {
        return parser_.Serve([&] {
            parser_.onMatch();
            // The cast is unchecked: the mask must be a `Masks`, as the factory makes them.
            const auto& masks = static_cast<const Masks&>(*mask);
            const auto covers = [&](std::string_view host) { return masks.Covers(host, location_.path); };
            *matched = covers(location_.host) || std::ranges::any_of(AliasesFor(masks), covers);
        });
    }

private:
    /// None when the lookup fails.
    qor::Vector<qor::String> AliasesFor(const Masks& masks) const {
        qor::Vector<qor::String> aliases;
        if (!resolver_ || IsAddress(location_.host) == masks.HasAddresses()) return aliases;
        const qor::String host(location_.host);
        masks.HasAddresses() ? resolver_->Lookup(host, &aliases) : resolver_->ReverseLookup(host, &aliases);
        return aliases;
    }

    // Must outlive the parsed URL, whose `Match` runs through it.
    const UrlMasks::Parser& parser_;
    const Location location_;
    // May be null; then only the URL's own host is compared.
    const qor::objptr_t<IHostResolver> resolver_;
};

}  // namespace

UrlMasks::UrlMasks(Host& host) {
    host.locator.Provide<IUrlMaskFactory>(factory);
    host.locator.Provide<IUrlParser>(parser);
}

qor::ResultCode UrlMasks::Factory::CreateMaskList(const qor::Vector<UrlMaskRecord>* masks, IUrlMaskList** list) {
    return Serve([&] {
        const auto compiled = Make<Masks>();
        // A refused mask throws out of the loop before `HandOut`, so no partial list reaches the
        // caller.
        for (const UrlMaskRecord& record : *masks) compiled->Add(record.urlMask, record.needExpandMask);
        HandOut(*compiled, list);
    });
}

qor::ResultCode UrlMasks::Factory::CreateMask(const qor::Vector<qor::WString>* masks, bool needExpandMask,
                                              IUrlMask** mask) {
    return Serve([&] {
        const auto compiled = Make<Masks>();
        for (const qor::WString& text : *masks) compiled->Add(text, needExpandMask);
        HandOut(*compiled, mask);
    });
}

qor::ResultCode UrlMasks::Parser::Parse(const qor::WString& url, IHostResolver* resolver, IParsedUrl** parsed) {
    return Serve([&] { *parsed = Make<ParsedUrl>(*this, LocationOf(url), resolver).detach(); });
}

}  // namespace host
