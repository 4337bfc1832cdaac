#pragma once

#include <cstdint>
#include <string_view>

namespace qor {

/// What crosses an interface in place of an exception. Failures are negative.
using ResultCode = int32_t;

constexpr bool Succeeded(ResultCode result) {
    return result >= 0;
}

constexpr bool Failed(ResultCode result) {
    return result < 0;
}

namespace result {

inline constexpr ResultCode Ok = 0;
inline constexpr ResultCode False = 1;  ///< A success whose answer is no.

inline constexpr auto InterfaceNotSupported = ResultCode(0x80000001);
inline constexpr auto Unexpected = ResultCode(0x80000040);
inline constexpr auto OutOfMemory = ResultCode(0x80000041);
inline constexpr auto NotSupported = ResultCode(0x80000042);
inline constexpr auto NotImplemented = ResultCode(0x80000043);
inline constexpr auto BufferTooSmall = ResultCode(0x80000044);
inline constexpr auto AccessDenied = ResultCode(0x80000045);
inline constexpr auto InvalidArgument = ResultCode(0x80000046);
inline constexpr auto NotMatched = ResultCode(0x8000004a);
inline constexpr auto UnspecifiedError = ResultCode(0x8000004b);
inline constexpr auto NotFound = ResultCode(0x8000004c);
inline constexpr auto Found = ResultCode(0x8000004d);
inline constexpr auto Locked = ResultCode(0x8000004f);
inline constexpr auto NotLocked = ResultCode(0x80000050);
inline constexpr auto OperationCancelled = ResultCode(0x80000051);
inline constexpr auto MethodNotFound = ResultCode(0x80000057);
inline constexpr auto StackIsEmpty = ResultCode(0x80000058);
inline constexpr auto MediaError = ResultCode(0x80000059);
inline constexpr auto InvalidSignature = ResultCode(0x8000005a);
inline constexpr auto InvalidVersion = ResultCode(0x8000005b);
inline constexpr auto InvalidSize = ResultCode(0x8000005c);
inline constexpr auto InvalidType = ResultCode(0x8000005d);
inline constexpr auto InvalidIndex = ResultCode(0x8000005e);
inline constexpr auto OutOfSpace = ResultCode(0x80000062);
inline constexpr auto NotReady = ResultCode(0x80000063);
inline constexpr auto LessThan = ResultCode(0x80000064);
inline constexpr auto MoreThan = ResultCode(0x80000065);
inline constexpr auto Prohibited = ResultCode(0x80000066);
inline constexpr auto AlreadyDone = ResultCode(0x80000067);
inline constexpr auto NeedReboot = ResultCode(0x80000068);
inline constexpr auto BasesCorrupted = ResultCode(0x80000069);
inline constexpr auto InvalidState = ResultCode(0x8000006a);
inline constexpr auto NotInitialized = ResultCode(0x8000006b);
inline constexpr auto InsufficientResources = ResultCode(0x8000006c);
inline constexpr auto InvalidResult = ResultCode(0x80000071);
inline constexpr auto UnknownException = ResultCode(0x80000072);
inline constexpr auto RequireViolation = ResultCode(0x80000073);
inline constexpr auto InvariantViolation = ResultCode(0x80000074);
inline constexpr auto EnsureViolation = ResultCode(0x80000075);
inline constexpr auto MetaInformationNotFound = ResultCode(0x80000076);
inline constexpr auto PropertyNotFound = ResultCode(0x80000180);
inline constexpr auto OperationTimeout = ResultCode(0x80000221);

// Failures of the operating system.
inline constexpr auto UnspecifiedPlatformError = ResultCode(0x80010100);
inline constexpr auto InvalidHandle = ResultCode(0x80010101);
inline constexpr auto FileNotFound = ResultCode(0x80010102);
inline constexpr auto PathNotFound = ResultCode(0x80010103);
inline constexpr auto SharingViolation = ResultCode(0x80010104);
inline constexpr auto AlreadyExists = ResultCode(0x80010105);
inline constexpr auto WaitAbandoned = ResultCode(0x80010106);
inline constexpr auto SymbolNotFound = ResultCode(0x80010107);
inline constexpr auto SxsIsIncorrect = ResultCode(0x80010108);
inline constexpr auto InvalidPathName = ResultCode(0x80010109);
inline constexpr auto CannotOpenAnonymousToken = ResultCode(0x80010110);
inline constexpr auto PasswordIsInvalid = ResultCode(0x80010111);
inline constexpr auto ModuleNotFound = ResultCode(0x80010112);
inline constexpr auto SystemImageBadSignature = ResultCode(0x80010113);

}  // namespace result

std::u16string_view GetResultText(ResultCode result);

/// Takes a Windows error number, or a result that wraps one.
ResultCode ResultFromWin32Error(uint32_t error);

}  // namespace qor
