#pragma once

#include "api/social_network_control/events.h"
#include "api/users.h"
#include "qor/system/datetime/datetime.h"

namespace wd::services::social_network_control {

/// Why a message was blocked, with regard to the contact whom the report is about.
enum class ReportBlockReason : int32_t {
    None = 0,
    WhiteListedContact = 1,  ///< Another contact is forbidden; this one is on the white list.
    BlackListedContact = 2,
    UnlistedContact = 3,  ///< Another contact is on the black list; this one is on neither.
    ContactNotInWhiteList = 4,
    PersonalInfo = 5,
};

/// One for each contact of every checked message.
struct MessageCheckReport {
    UserId userSecurityId;
    qor::datetime::DateTime time{0};
    MessageDirection direction = MessageDirection::Unknown;
    ContactId contactId;
    qor::WString bestContactName;
    qor::WString subject;
    qor::WString body;
    bool isMessageBlocked = false;
    ReportBlockReason blockReason = ReportBlockReason::None;
    qor::WString personalInfoFound;  ///< "<555-1234;phone>, <Main Street 5;address>"
    qor::WString keywordsFound;      ///< "x, y"

    bool operator==(const MessageCheckReport&) const = default;
};

/// One for each contact and each key word, or piece of personal data, that was found.
struct KeywordsCheckReport {
    UserId userSecurityId;
    qor::datetime::DateTime time{0};
    MessageDirection direction = MessageDirection::Unknown;
    ContactId contactId;
    qor::WString bestContactName;
    qor::WString keyword;
    qor::WString keywordAlias;  ///< The description of personal data; empty for a key word.

    bool operator==(const KeywordsCheckReport&) const = default;
};

template <class Report>
struct IReportSender : qor::IObject {
    static constexpr qor::InterfaceId iid = std::same_as<Report, MessageCheckReport> ? 0xc2287e35 : 0x69c53b59;

    /// Any thread. A report is not offered again after a failure.
    virtual qor::ResultCode Send(const Report& report) = 0;
};

using IMessageCheckReportSender = IReportSender<MessageCheckReport>;
using IKeywordsCheckReportSender = IReportSender<KeywordsCheckReport>;

}  // namespace wd::services::social_network_control
