#include "internal/helpers/text/conversions.h"

#include <bit>

#include "platform/unicode.h"
#include "qor/rtl/error_handling.h"
#include "qor/text/cast.h"

namespace wd::helpers {
namespace {

/// Writes at most `utf8.size()` units and returns their end; null for text that is not valid.
char16_t* Decode(std::string_view utf8, char16_t* out) {
    while (!utf8.empty()) {
        const size_t length = Utf8SequenceLength(utf8[0]);
        if (length == 0 || length > utf8.size()) return nullptr;

        char32_t codePoint = length == 1 ? utf8[0] : utf8[0] & 0x7f >> length;
        for (char following : utf8.substr(1, length - 1)) codePoint = codePoint << 6 | (following & 0x3f);
        if (codePoint > platform::MaxCodePoint) return nullptr;

        out = platform::EncodeUtf16(codePoint, out);
        utf8.remove_prefix(length);
    }
    return out;
}

}  // namespace

size_t Utf8SequenceLength(char lead) {
    const size_t ones = std::countl_one(static_cast<uint8_t>(lead));
    if (ones == 0) return 1;
    return ones >= 2 && ones <= 4 ? ones : 0;
}

qor::ResultCode TryConvertUcs2ToUtf8(std::u16string_view text, qor::String& utf8) noexcept {
    return qor::Boundary(nullptr, [&] { utf8 = qor::text::WideToNarrow(text); });
}

qor::ResultCode TryConvertUtf8ToUcs2(std::string_view utf8, qor::WString& text) noexcept {
    return qor::Boundary(nullptr, [&] {
        qor::WString decoded(u"", text.get_allocator());
        decoded.resize(utf8.size());
        const char16_t* end = Decode(utf8, decoded.data());
        if (!end) return qor::result::InvalidArgument;
        decoded.resize(end - decoded.data());
        text = std::move(decoded);
        return qor::result::Ok;
    });
}

qor::String ConvertUcs2ToUtf8(std::u16string_view text) {
    qor::String utf8;
    qor::CheckResult(TryConvertUcs2ToUtf8(text, utf8));
    return utf8;
}

qor::WString ConvertUtf8ToUcs2(std::string_view utf8) {
    qor::WString text;
    qor::CheckResult(TryConvertUtf8ToUcs2(utf8, text));
    return text;
}

}  // namespace wd::helpers
