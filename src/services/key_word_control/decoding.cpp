#include "services/key_word_control/decoding.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "services/key_word_control/processor.h"

namespace wd::services::key_word_control {
namespace {

struct Replacement {
    std::u16string_view from;
    char16_t to;
};

// In both tables the order matters: what one row puts in, only the later rows see.

constexpr Replacement HtmlEntityReplacements[] = {
    {u"&nbsp;", u' '}, {u"&#160;", u' '}, {u"&quot;", u'"'}, {u"&#34;", u'"'}, {u"&apos;", u'\''}, {u"&#39;", u'\''},
    {u"&amp;", u'&'},  {u"&#38;", u'&'},  {u"&lt;", u'<'},   {u"&#60;", u'<'}, {u"&gt;", u'>'},    {u"&#62;", u'>'},
};

constexpr Replacement UrlEscapeReplacements[] = {
    {u"%23", u'#'}, {u"%25", u'%'}, {u"%26", u'&'}, {u"%3D", u'='}, {u"%3F", u'?'},
};

#if defined(__x86_64__) || defined(__i386__)
/// Sixteen units at a time.
[[gnu::target("avx2")]] size_t FindAmpersandByVectors(std::u16string_view text) {
    const __m256i ampersands = _mm256_set1_epi16(static_cast<short>(u'&'));
    size_t at = 0;
    for (; at + 16 <= text.size(); at += 16) {
        const __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + at));
        if (!_mm256_testz_si256(_mm256_cmpeq_epi16(units, ampersands), _mm256_cmpeq_epi16(units, units))) break;
    }
    return text.find(u'&', at);
}
#else
size_t FindAmpersandByVectors(std::u16string_view text) {
    return text.find(u'&');
}
#endif

/// The offset of the first ampersand, or `npos`. It looks at several units at once, since most texts have none.
size_t FindAmpersand(std::u16string_view text) {
    if (HasAvx2()) return FindAmpersandByVectors(text);
    constexpr uint64_t Ones = 0x0001'0001'0001'0001, Highs = 0x8000'8000'8000'8000;
    size_t at = 0;
    for (; at + 4 <= text.size(); at += 4) {
        uint64_t units;
        std::memcpy(&units, text.data() + at, sizeof units);
        // Some high bit is set exactly when some unit is zero after the exclusive or.
        const uint64_t differences = units ^ (Ones * u'&');
        if ((differences - Ones) & ~differences & Highs) break;
    }
    return text.find(u'&', at);
}

/// What an ampersand stands for, together with what this takes off the `rest` that follows it.
char16_t TakeEntity(std::u16string_view& rest) {
    for (const auto& [from, to] : HtmlEntityReplacements) {
        const std::u16string_view name = from.substr(1);
        if (!rest.starts_with(name)) continue;
        rest.remove_prefix(name.size());
        if (to != u'&') return to;
    }
    return u'&';
}

/// Also where a replacement forms the escape anew with what follows it: "%2525" becomes "%".
void ReplaceRepeatedly(std::u16string& text, const Replacement& replacement) {
    size_t length = 0;
    for (const char16_t unit : text) {
        text[length++] = unit;
        if (std::u16string_view(text.data(), length).ends_with(replacement.from)) {
            length -= replacement.from.size();
            text[length++] = replacement.to;
        }
    }
    text.resize(length);
}

}  // namespace

std::u16string NormalizeText(std::u16string_view text) {
    std::u16string decoded;
    decoded.reserve(text.size());
    for (size_t ampersand = 0; (ampersand = FindAmpersand(text)) != text.npos;) {
        decoded += text.substr(0, ampersand);
        text.remove_prefix(ampersand + 1);
        decoded += TakeEntity(text);
    }
    decoded += text;
    return decoded;
}

bool MayHaveEntities(std::u16string_view text) {
    return FindAmpersand(text) != text.npos;
}

std::u16string DecodeUrlEscapes(std::u16string_view url) {
    std::u16string decoded(url);
    if (url.find(u'%') == url.npos) return decoded;
    for (const Replacement& replacement : UrlEscapeReplacements) ReplaceRepeatedly(decoded, replacement);
    return decoded;
}

}  // namespace wd::services::key_word_control
