#include "qor/rtl/guid.h"

#include <algorithm>

#include "platform/guid.h"
#include "qor/rtl/error_handling.h"

namespace qor {

fc::GUID CreateGuid() {
    std::array<uint8_t, sizeof(fc::GUID)> bytes{};
    CheckResult(ResultFromWin32Error(platform::CreateGuid(bytes)));
    return std::bit_cast<fc::GUID>(bytes);
}

fc::GUID GuidFromBytes(std::span<const uint8_t> bytes) {
    std::array<uint8_t, sizeof(fc::GUID)> exact{};
    if (bytes.size() != exact.size()) throw InvalidArgumentException(u"Incorrect length of guid initialization data");
    std::ranges::copy(bytes, exact.begin());
    return std::bit_cast<fc::GUID>(exact);
}

}  // namespace qor
