#pragma once

#include <string_view>

namespace platform {

/// Whether `file` is a whole zone file in the TZif format (RFC 8536), of any version: a header and the data block of
/// the sizes that it gives, and from version 2 on a second header and block, with times of 64 bits, and the footer,
/// a rule between two line feeds, which ends the file. What the header counts must add up with the file's size and
/// with itself, and what the blocks refer to must lie in them: a transition's type, a type's abbreviation. Anything
/// else, such as a file cut short, is refused, where the C library would take it for UTC, or take its name for a rule.
bool IsWholeZoneFile(std::string_view file);

}  // namespace platform
