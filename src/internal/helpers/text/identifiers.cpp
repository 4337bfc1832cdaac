#include "internal/helpers/text/identifiers.h"

std::string wd::helpers::GuidToString(const fc::GUID& guid) {
    constexpr std::string_view Digits = "0123456789ABCDEF";
    const auto bytes = guid.Bytes();
    auto byte = bytes.begin();
    std::string text;
    for (int groupSize : {4, 2, 2, 2, 6}) {
        if (!text.empty()) text += '-';
        for (; groupSize > 0; --groupSize, ++byte) text += {Digits[*byte >> 4], Digits[*byte & 0xf]};
    }
    return text;
}

qor::TraceStream& fc::operator<<(qor::TraceStream& stream, const GUID& guid) {
    return stream << "{" << wd::helpers::GuidToString(guid) << "}";
}
