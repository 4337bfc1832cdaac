#pragma once

#include <string>
#include <string_view>

#include "qor/types/string.h"

// Between UTF-16 and the platform's multibyte encoding, UTF-8. Only a lack of memory makes these fail: a stray byte
// becomes the unit of its own value, and a lone surrogate three bytes.

namespace qor::text {

WString NarrowToWide(std::string_view text);
String WideToNarrow(std::u16string_view text);
std::string WideToStdString(std::u16string_view text);

}  // namespace qor::text
