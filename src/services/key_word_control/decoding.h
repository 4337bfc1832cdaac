#pragma once

#include <string>
#include <string_view>

// Both take time linear in the length of the text, which is the sender's to choose.

namespace wd::services::key_word_control {

/// Decodes the HTML entities of space, quotes, ampersand and angle brackets.
std::u16string NormalizeText(std::u16string_view text);

/// Whether `NormalizeText` may change the text: else it is a copy.
bool MayHaveEntities(std::u16string_view text);

/// Decodes the escapes of "#", "%", "&", "=" and "?", which a normalised URL still has.
std::u16string DecodeUrlEscapes(std::u16string_view url);

}  // namespace wd::services::key_word_control
