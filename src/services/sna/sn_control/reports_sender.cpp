#include "services/sna/sn_control/reports_sender.h"

#include <functional>

namespace wd::services::social_network_control {
namespace {

using key_word_control::KeyWordInfo;
using key_word_control::KeyWords;

ReportBlockReason ReasonForContact(MessageBlockReason reason, ContactCheckVerdict contact) {
    if (reason == MessageBlockReason::None) return ReportBlockReason::None;
    if (reason == MessageBlockReason::PersonalInfo) return ReportBlockReason::PersonalInfo;
    if (contact == ContactCheckVerdict::WhiteListed) return ReportBlockReason::WhiteListedContact;
    if (contact == ContactCheckVerdict::BlackListed) return ReportBlockReason::BlackListedContact;
    return reason == MessageBlockReason::BlackList ? ReportBlockReason::UnlistedContact
                                                   : ReportBlockReason::ContactNotInWhiteList;
}

template <class Show>
qor::WString Join(const KeyWords& words, Show show) {
    qor::WString text;
    const char16_t* separator = u"";
    for (const KeyWordInfo& word : words) text.append(std::exchange(separator, u", ")).append(std::invoke(show, word));
    return text;
}

qor::WString ShowPersonalInfo(const KeyWordInfo& info) {
    return qor::WString(u"<") + info.keyWord + u";" + info.alias + u">";
}

template <class Report>
void SendAbout(const SocialNetworkUser& contact, Report& report, IReportSender<Report>& sender) {
    report.contactId = contact.GetId();
    report.bestContactName = contact.GetBestName();
    qor::CheckResult(sender.Send(report));
}

}  // namespace

void ReportsSender::Send(const Message& message, const MessageCheckResult& result) const {
    const DateTime now = time_.GetCurrentTime();
    SendMessageReports(message, result, now);
    SendWordReports(*senders_.keywords, message, result.keywordsFound, now);
    SendWordReports(*senders_.personalInfo, message, result.personalInfoFound, now);
}

void ReportsSender::SendMessageReports(const Message& message, const MessageCheckResult& result, DateTime now) const {
    MessageCheckReport report{.userSecurityId = userSecurityId_,
                              .time = now,
                              .direction = message.direction,
                              .subject = *message.subject,
                              .body = message.body,
                              .isMessageBlocked = result.verdict == MessageVerdict::Block,
                              .personalInfoFound = Join(result.personalInfoFound, ShowPersonalInfo),
                              .keywordsFound = Join(result.keywordsFound, &KeyWordInfo::keyWord)};
    for (size_t i = 0; i < message.contacts.size(); ++i) {
        report.blockReason = ReasonForContact(result.blockReason, result.contactVerdicts[i]);
        SendAbout(*message.contacts[i], report, *senders_.messages);
    }
}

void ReportsSender::SendWordReports(IKeywordsCheckReportSender& sender, const Message& message, const KeyWords& found,
                                    DateTime now) const {
    for (const auto& [keyWord, alias] : found) {
        KeywordsCheckReport report{.userSecurityId = userSecurityId_,
                                   .time = now,
                                   .direction = message.direction,
                                   .keyword = keyWord,
                                   .keywordAlias = alias};
        for (const UserPtr& contact : message.contacts) SendAbout(*contact, report, sender);
    }
}

}  // namespace wd::services::social_network_control
