#pragma once

#include <span>
#include <string_view>

#include "api/users.h"
#include "qor/result.h"

namespace wd::helpers {

// A failure leaves the output as it was.
qor::ResultCode TryConvertSidToStringSid(std::span<const uint8_t> sid, UserId& userId) noexcept;
qor::ResultCode TryConvertStringSidToPrincipalId(std::u16string_view userId, PrincipalId& principalId) noexcept;

/// Copies the SID with which `bytes` begin.
qor::ResultCode CopySid(std::span<const uint8_t> bytes, PrincipalId& principalId) noexcept;

// These raise `CheckResultFailedException`.
UserId ConvertPrincipalIdToStringSid(const PrincipalId& principalId);
PrincipalId StringToPrincipalId(std::u16string_view userId);

}  // namespace wd::helpers
