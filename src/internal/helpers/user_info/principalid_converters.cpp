#include "internal/helpers/user_info/principalid_converters.h"

#include "platform/error.h"
#include "platform/sid.h"
#include "qor/rtl/error_handling.h"

namespace wd::helpers {
namespace {

qor::ResultCode InvalidSid() {
    return qor::ResultFromWin32Error(platform::error::InvalidSid);
}

}  // namespace

qor::ResultCode TryConvertSidToStringSid(std::span<const uint8_t> sid, UserId& userId) noexcept {
    return qor::Boundary(nullptr, [&] {
        const auto text = platform::SidToText(sid);
        if (!text) return InvalidSid();
        userId = *text;
        return qor::result::Ok;
    });
}

qor::ResultCode TryConvertStringSidToPrincipalId(std::u16string_view userId, PrincipalId& principalId) noexcept {
    return qor::Boundary(nullptr, [&] {
        const auto sid = platform::SidFromText(userId);
        return sid ? CopySid(*sid, principalId) : InvalidSid();
    });
}

qor::ResultCode CopySid(std::span<const uint8_t> bytes, PrincipalId& principalId) noexcept {
    const auto length = platform::SidLength(bytes);
    if (!length) return InvalidSid();
    return qor::Boundary(
        nullptr, [&] { principalId = PrincipalId(bytes.data(), bytes.data() + *length, principalId.get_allocator()); });
}

UserId ConvertPrincipalIdToStringSid(const PrincipalId& principalId) {
    UserId userId;
    qor::CheckResult(TryConvertSidToStringSid(principalId, userId));
    return userId;
}

PrincipalId StringToPrincipalId(std::u16string_view userId) {
    PrincipalId principalId;
    qor::CheckResult(TryConvertStringSidToPrincipalId(userId, principalId));
    return principalId;
}

}  // namespace wd::helpers
