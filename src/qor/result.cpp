#include "qor/result.h"

namespace qor {
namespace {

constexpr uint32_t FacilityMask = 0x7fff0000;
constexpr uint32_t PlatformFacility = 0x00010000;
constexpr uint32_t WrappedWin32Error = 0x80070000;

std::u16string_view GetGenericResultText(ResultCode code) {
    switch (code) {
        case result::Ok: return u"No error";
        case result::False: return u"False";
        case result::InterfaceNotSupported: return u"Interface not supported";
        case result::Unexpected: return u"Unexpected";
        case result::OutOfMemory: return u"Out of memory";
        case result::NotSupported: return u"Not supported";
        case result::NotImplemented: return u"Not implemented";
        case result::BufferTooSmall: return u"Buffer too small";
        case result::AccessDenied: return u"Access denied";
        case result::InvalidArgument: return u"Invalid argument";
        case result::NotMatched: return u"Not matched";
        case result::UnspecifiedError: return u"Unspecified error";
        case result::NotFound: return u"Not found";
        case result::Found: return u"Found";
        case result::Locked: return u"Locked";
        case result::NotLocked: return u"Not locked";
        case result::OperationCancelled: return u"Operation cancelled";
        case result::MethodNotFound: return u"Method not found";
        case result::StackIsEmpty: return u"Stack is empty";
        case result::MediaError: return u"Media error";
        case result::InvalidSignature: return u"Invalid signature";
        case result::InvalidVersion: return u"Invalid version";
        case result::InvalidSize: return u"Invalid size";
        case result::InvalidType: return u"Invalid type";
        case result::InvalidIndex: return u"Invalid index";
        case result::OutOfSpace: return u"Out of space";
        case result::NotReady: return u"Not ready";
        case result::LessThan: return u"Less than";
        case result::MoreThan: return u"More than";
        case result::Prohibited: return u"Prohibited";
        case result::AlreadyDone: return u"Already done";
        case result::NeedReboot: return u"Need reboot";
        case result::BasesCorrupted: return u"Bases corrupted";
        case result::InvalidState: return u"Invalid state";
        case result::NotInitialized: return u"Not initialized";
        case result::InsufficientResources: return u"Insufficient resources";
        case result::InvalidResult: return u"Invalid result";
        case result::UnknownException: return u"Unknown exception";
        case result::MetaInformationNotFound: return u"Meta information not found";
        case result::PropertyNotFound: return u"Property not found";
        case result::OperationTimeout: return u"Operation timeout";
        default: return u"Unknown result code";
    }
}

std::u16string_view GetPlatformResultText(ResultCode code) {
    switch (code) {
        case result::UnspecifiedPlatformError: return u"Unspecified platform error";
        case result::InvalidHandle: return u"Invalid handle";
        case result::FileNotFound: return u"File not found";
        case result::PathNotFound: return u"Path not found";
        case result::SharingViolation: return u"Sharing violation";
        case result::AlreadyExists: return u"Already exists";
        case result::WaitAbandoned: return u"Wait abandoned";
        case result::SymbolNotFound: return u"Symbol not found";
        case result::SxsIsIncorrect: return u"Sxs is incorrect";
        case result::InvalidPathName: return u"Invalid path name";
        case result::CannotOpenAnonymousToken: return u"Cannot open an anonymous level security token";
        case result::PasswordIsInvalid: return u"Password is invalid";
        case result::ModuleNotFound: return u"Module not found";
        case result::SystemImageBadSignature: return u"System image bad signature";
        default: return u"Unknown platform result code";
    }
}

ResultCode ResultFromErrorNumber(uint16_t error) {
    switch (error) {
        case 0: return result::Ok;
        case 1:
        case 50: return result::NotSupported;
        case 2: return result::FileNotFound;
        case 3:
        case 53:
        case 267: return result::PathNotFound;
        case 5: return result::AccessDenied;
        case 6: return result::InvalidHandle;
        case 8: return result::OutOfMemory;
        case 21: return result::NotReady;
        case 24: return result::InvalidSize;
        case 31: return result::UnspecifiedError;
        case 32:
        case 33: return result::SharingViolation;
        case 80:
        case 183: return result::AlreadyExists;
        case 87:
        case 160: return result::InvalidArgument;
        case 111:
        case 122:
        case 234: return result::BufferTooSmall;
        case 112: return result::OutOfSpace;
        case 123: return result::InvalidPathName;
        case 126: return result::ModuleNotFound;
        case 127: return result::SymbolNotFound;
        case 637: return result::SystemImageBadSignature;
        case 1168: return result::NotFound;
        case 1347: return result::CannotOpenAnonymousToken;
        case 1413: return result::InvalidIndex;
        case 1450: return result::InsufficientResources;
        case 1460: return result::OperationTimeout;
        case 14001: return result::SxsIsIncorrect;
        default: return static_cast<ResultCode>(WrappedWin32Error | error);
    }
}

}  // namespace

std::u16string_view GetResultText(ResultCode result) {
    return (result & FacilityMask) == PlatformFacility ? GetPlatformResultText(result) : GetGenericResultText(result);
}

ResultCode ResultFromWin32Error(uint32_t error) {
    const bool wrapsErrorNumber = (error & 0x8fff0000) == WrappedWin32Error;
    if (error <= UINT16_MAX || wrapsErrorNumber) return ResultFromErrorNumber(static_cast<uint16_t>(error));
    return Succeeded(static_cast<ResultCode>(error)) ? result::Ok : result::UnspecifiedPlatformError;
}

}  // namespace qor
