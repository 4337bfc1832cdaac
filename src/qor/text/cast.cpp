/*
 * Converts between UTF-8 and UTF-16, writing directly into the buffer of the string returned.
 */
#include "qor/text/cast.h"

#include "platform/unicode.h"

namespace qor::text {
namespace {

template <class Narrow>
Narrow Encode(std::u16string_view text) {
    Narrow narrow;
    // The exact length is needed first, because the encoder writes through a bare pointer.
    narrow.resize(platform::Utf8Length(text));
    platform::EncodeUtf8(text, narrow.data());
    return narrow;
}

}  // namespace

WString NarrowToWide(std::string_view text) {
    WString wide;
    // Decoding never yields more units than bytes, so this is room enough; the second `resize`
    // cuts off the rest.
    wide.resize(text.size());
    wide.resize(platform::DecodeUtf8(text, wide.data()) - wide.data());
    return wide;
}

String WideToNarrow(std::u16string_view text) {
    return Encode<String>(text);
}

std::string WideToStdString(std::u16string_view text) {
    return Encode<std::string>(text);
}

}  // namespace qor::text
