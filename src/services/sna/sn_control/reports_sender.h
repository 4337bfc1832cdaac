#pragma once

#include "services/sna/sn_control/message_checker.h"

namespace wd::services::social_network_control {

/// Makes the reports of a checked message. Any thread.
class ReportsSender {
public:
    struct Senders {
        qor::objptr_t<IMessageCheckReportSender> messages;
        qor::objptr_t<IKeywordsCheckReportSender> keywords;
        qor::objptr_t<IKeywordsCheckReportSender> personalInfo;
    };

    ReportsSender(UserId userSecurityId, Senders senders, TimeProviderWrapper time)
        : userSecurityId_(std::move(userSecurityId)), senders_(std::move(senders)), time_(std::move(time)) {}

    /// For each contact: the message; then each key word; then each piece of personal data. The first sender that
    /// fails ends it with an exception.
    void Send(const Message& message, const MessageCheckResult& result) const;

private:
    void SendMessageReports(const Message& message, const MessageCheckResult& result, DateTime now) const;
    void SendWordReports(IKeywordsCheckReportSender& sender, const Message& message,
                         const key_word_control::KeyWords& found, DateTime now) const;

    UserId userSecurityId_;
    Senders senders_;
    TimeProviderWrapper time_;
};

}  // namespace wd::services::social_network_control
