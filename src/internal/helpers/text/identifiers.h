#pragma once

#include <string>

#include "qor/rtl/guid.h"
#include "qor/trace.h"

namespace wd::helpers {

/// The bytes in memory order, in upper case: "00112233-4455-6677-8899-AABBCCDDEEFF".
std::string GuidToString(const fc::GUID& guid);

/// For a trace: 32 lower-case digits, as in `<< WriteHash16(hash)` or `<< WriteHash16(guid.Bytes())`.
inline auto WriteHash16(const qor::Hash16& bytes) {
    return [bytes](qor::TraceStream& stream) { qor::FormatHexBytes(stream, bytes); };
}

}  // namespace wd::helpers

namespace fc {

/// `GuidToString` between braces.
qor::TraceStream& operator<<(qor::TraceStream& stream, const GUID& guid);

}  // namespace fc
