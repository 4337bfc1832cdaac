#pragma once

#include <string_view>

#include "qor/result.h"
#include "qor/types/string.h"

// UTF-8 as it is read in bodies, URLs and reports. Decoding is lenient: it accepts overlong forms and encoded
// surrogates, and does not examine continuation bytes.

namespace wd::helpers {

/// Fails only for lack of memory.
qor::ResultCode TryConvertUcs2ToUtf8(std::u16string_view text, qor::String& utf8) noexcept;

/// `InvalidArgument`, leaving `text` as it was, for a byte that cannot begin a sequence, a sequence that is cut off,
/// or a value above U+10FFFF.
qor::ResultCode TryConvertUtf8ToUcs2(std::string_view utf8, qor::WString& text) noexcept;

/// The same, raising `CheckResultFailedException`.
qor::String ConvertUcs2ToUtf8(std::u16string_view text);
qor::WString ConvertUtf8ToUcs2(std::string_view utf8);

/// How many bytes the sequence that begins with `lead` has; 0 when none can begin so.
size_t Utf8SequenceLength(char lead);

}  // namespace wd::helpers
