/*
 * Checks the text helpers without a list of expected results: two ways to one result are compared,
 * or a result is fed back and must come out unchanged. Input that a parser refuses is no failure
 * in itself, but both URL parsers must refuse the same.
 */
#include "facade_desktop/helpers/http/header_fields.h"
#include "facade_desktop/helpers/word_control/body_decoder.h"
#include "fuzz/target.h"
#include "internal/helpers/text/conversions.h"
#include "qor/network/url.h"
#include "qor/text/ascii.h"
#include "qor/text/cast.h"
#include "services/key_word_control/decoding.h"

namespace fuzz {
namespace {

using namespace qor::network;
using qor::text::NarrowToWide;

// Turns only a syntax error into an empty result; another exception passes through and ends the
// run.
template <class Char>
std::optional<UrlParts<Char>> TryParseUrl(std::basic_string_view<Char> url) {
    try {
        return ParseUrl(url);
    } catch (const UrlSyntaxError&) {
        return std::nullopt;
    }
}

template <class Char>
auto ComponentsOf(const UrlParts<Char>& parts) {
    return std::array{parts.scheme, parts.login, parts.password, parts.host,
                      parts.port,   parts.path,  parts.query,    parts.fragment};
}

void CheckBothParsersAgree(std::string_view url) {
    const qor::WString wideUrl = NarrowToWide(url);
    const auto narrow = TryParseUrl(url);
    const auto wide = TryParseUrl(wideUrl.view());
    Require(narrow.has_value() == wide.has_value());
    if (!narrow) return;
    Require(std::ranges::equal(ComponentsOf(*narrow), ComponentsOf(*wide),
                               [](auto bytes, auto units) { return NarrowToWide(bytes).view() == units; }));
}

/// Only a web address is sure to come back as it was: the composer gives "a:b" a slash.
void CheckComposing(std::string_view url) {
    const auto parts = TryParseUrl(url);
    if (!parts) return;
    const bool isWebAddress = parts->scheme.starts_with("http") && !parts->host.empty();
    try {
        const qor::String composed = ComposeUrl(*parts);
        // The parts are compared, not the text, so the composer may spell the address differently
        // as long as it parses to the same.
        if (isWebAddress) Require(ComponentsOf(ParseUrl(composed.view())) == ComponentsOf(*parts));
    } catch (const UrlSyntaxError&) {
        // Composing or the second parse may have thrown; either is allowed only for what is no web
        // address.
        Require(!isWebAddress);
    }
}

void CheckEscapesAreDecoded(std::u16string url) {
    const std::u16string decoded = wd::services::key_word_control::DecodeUrlEscapes(url);
    // Each row is a character followed by its escape, and the order counts: "%2523" ends as "%23",
    // since the row for "#" is over when "%25" is replaced, while "%2526" goes on to "&".
    for (const std::u16string_view row : {u"#%23", u"%%25", u"&%26", u"=%3D", u"?%3F"}) {
        const std::u16string_view escape = row.substr(1);
        // The search resumes at the character just put in, so "%2525" becomes "%25" and then "%".
        // Each replacement shortens the text, which ends the loop.
        for (size_t at = 0; (at = url.find(escape, at)) != url.npos;) url.replace(at, escape.size(), 1, row[0]);
    }
    Require(decoded == url);
}

}  // namespace

/// The input is a URL.
void FuzzUrl(Input input) {
    CheckBothParsersAgree(input.Rest());
    CheckComposing(input.Rest());
    CheckEscapesAreDecoded(std::u16string(NarrowToWide(input.Rest()).view()));
}

/// The input is a text in chunks.
void FuzzUtf8(Input input) {
    const std::vector<std::string> chunks = input.Chunks();
    const std::string bytes = Join(chunks);

    const qor::WString text = NarrowToWide(bytes);
    // Damage may be lost in the first widening, but what came out of it must survive the way back
    // and forth.
    Require(NarrowToWide(qor::text::WideToNarrow(text)) == text);

    qor::WString lenient;
    if (qor::Succeeded(wd::helpers::TryConvertUtf8ToUcs2(bytes, lenient))) {
        Require(wd::helpers::ConvertUtf8ToUcs2(wd::helpers::ConvertUcs2ToUtf8(lenient)) == lenient);
    }

    // One decoder takes all chunks in order, for a cut may fall inside a character, as between the
    // two bytes of "é".
    wd::helpers::word_control::BodyDecoder decoder;
    std::u16string streamed;
    for (const std::string& chunk : chunks) streamed += decoder.Decode(chunk).text.view();
    if (IsUtf8(bytes)) Require(lenient == text && streamed == text.view());
}

/// The input is the field's value.
void FuzzContentType(Input input) {
    const auto [mediaType, charset] = wd::http::CrackContentType(input.Rest());
    Require(qor::text::TrimLeft(input.Rest()).starts_with(mediaType.view()) && mediaType.find(";") == mediaType.npos);
    Require(charset.empty() || input.Rest().find("charset=" + std::string(charset.view())) != std::string_view::npos);

    // An empty charset is written out too, as "text/html; charset=", and must be read as empty
    // again.
    const auto again =
        wd::http::CrackContentType(std::string(mediaType.view()) + "; charset=" + std::string(charset.view()));
    Require(again.mediaType == mediaType && again.charset == charset);
}

}  // namespace fuzz
