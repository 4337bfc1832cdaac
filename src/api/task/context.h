#pragma once

#include "api/users.h"
#include "qor/interfaces.h"
#include "qor/rtl/guid.h"
#include "qor/system/datetime/datetime.h"
#include "qor/types/optional.h"

// What must survive a restart. This is the form that is stored; each control has a form of its own.

namespace wd::parental_control {

struct ApplicationUsageContext {
    static constexpr uint32_t NoOutage = UINT32_MAX;

    qor::Hash16 appId = {};
    uint32_t usedTime = 0;         ///< Seconds, today.
    uint32_t outageStartTime = 0;  ///< Seconds since 1970, or `NoOutage`.

    bool operator==(const ApplicationUsageContext&) const = default;
};

struct ApplicationControlUserContext {
    UserId userSid;
    uint32_t dayStartTime = 0;  ///< Seconds since 1970.
    qor::Vector<ApplicationUsageContext> applications;

    bool operator==(const ApplicationControlUserContext&) const = default;
};

struct InternetControlUserContext {
    UserId userSid;
    uint32_t usedTime = 0;
    qor::datetime::DateTime dayStartTime{0};
    qor::datetime::DateTime outagePeriodStartTime{0};

    bool operator==(const InternetControlUserContext&) const = default;
};

struct ComputerControlUserContext {
    UserId userSid;
    uint32_t dayUsageDuration = 0;
    uint32_t dayRecorded = 0;
    uint32_t outagePeriodStartTime = 0;

    bool operator==(const ComputerControlUserContext&) const = default;
};

/// A report that has been sent.
struct SocialNetworkPlainItem {
    uint64_t lastAccessTime = 0;
    uint64_t key = 0;

    bool operator==(const SocialNetworkPlainItem&) const = default;
};

struct SocialNetworkUserEntry {
    uint64_t lastAccessTime = 0;
    qor::WString userId;
    uint32_t kind = 0;  ///< The network.
    qor::Optional<qor::WString> nickname;
    qor::Optional<qor::WString> fullName;
    qor::Optional<qor::WString> profileUrl;
    qor::Optional<uint8_t> ownAccount;
    uint64_t creationTime = 0;

    bool operator==(const SocialNetworkUserEntry&) const = default;
};

/// An e-mail address and its account.
struct SocialNetworkContactEntry {
    uint64_t lastAccessTime = 0;
    qor::WString userId;
    uint32_t kind = 0;
    qor::WString email;

    bool operator==(const SocialNetworkContactEntry&) const = default;
};

struct SocialNetworkMessageChainEntry {
    uint64_t lastAccessTime = 0;
    qor::WString chainId;
    qor::Optional<qor::WString> subject;
    uint32_t kind = 0;  ///< Of all participants.
    qor::Vector<qor::WString> participants;

    bool operator==(const SocialNetworkMessageChainEntry&) const = default;
};

struct SocialNetworkUserContext {
    UserId userSid;
    qor::Vector<SocialNetworkPlainItem> plainItems;
    qor::Vector<SocialNetworkUserEntry> users;
    qor::Vector<SocialNetworkContactEntry> contacts;
    qor::Vector<SocialNetworkMessageChainEntry> messageChains;

    bool operator==(const SocialNetworkUserContext&) const = default;
};

struct TaskContext {
    static constexpr uint32_t serTypeId = 0x357eb884;

    qor::Vector<SocialNetworkUserContext> socialNetworkContext;
    qor::Vector<ApplicationControlUserContext> applicationControlContext;
    qor::Vector<InternetControlUserContext> internetControlContext;  ///< The task leaves it empty.
    qor::Vector<ComputerControlUserContext> computerControlContext;

    bool operator==(const TaskContext&) const = default;
};

struct IContextStorage : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xa303894c;

    /// An empty context when none has been saved. A failure leaves `context` as it was.
    virtual qor::ResultCode Load(TaskContext& context) = 0;

    /// Replaces everything that the store holds.
    virtual qor::ResultCode Save(const TaskContext& context) = 0;
};

}  // namespace wd::parental_control
