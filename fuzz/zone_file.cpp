#include "platform/zone_file.h"

#include <string>

#include "fuzz/target.h"

namespace fuzz {

/// The bytes of a zone file, whose counts say where each part lies. Beside staying within the bytes: a file that is
/// whole is refused when cut short anywhere or followed by a byte more, for the C library would play it as UTC.
void FuzzZoneFile(Input input) {
    const std::string_view file = input.Rest();
    if (!platform::IsWholeZoneFile(file)) return;
    for (const size_t cut : {file.size() - 1, file.size() / 2, size_t{44}, size_t{4}}) {
        if (cut < file.size()) Require(!platform::IsWholeZoneFile(file.substr(0, cut)));
    }
    for (const char more : {'\n', '\0', 'x'}) Require(!platform::IsWholeZoneFile(std::string(file) + more));
}

}  // namespace fuzz
