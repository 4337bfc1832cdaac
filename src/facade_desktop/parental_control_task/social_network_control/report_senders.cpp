#include "facade_desktop/parental_control_task/social_network_control/report_senders.h"

#include "internal/helpers/enum_tools/enum_converter.h"

namespace wd::parental_control::social_network_control {
namespace {

using service::KeywordsCheckReport;
using service::MessageCheckReport;
using service::Protocol;
using Text = std::u16string;

Network ConvertProtocol(Protocol protocol) {
    constexpr helpers::EnumConverter<Protocol, Network, 2> Networks{
        {{Protocol::Facebook, Network::Facebook}, {Protocol::Twitter, Network::Twitter}}};
    return Networks.Forward(protocol);
}

uint32_t ConvertBlockReason(service::ReportBlockReason reason) {
    using enum service::ReportBlockReason;
    constexpr helpers::EnumConverter<service::ReportBlockReason, uint32_t, 6> Reasons{{{None, 0},
                                                                                       {WhiteListedContact, 1},
                                                                                       {BlackListedContact, 2},
                                                                                       {UnlistedContact, 3},
                                                                                       {ContactNotInWhiteList, 4},
                                                                                       {PersonalInfo, 5}}};
    return Reasons.Forward(reason);
}

uint32_t ConvertTime(qor::datetime::DateTime time) {
    return static_cast<uint32_t>(time.ToUnixSeconds());
}

void Deliver(const MessageCheckReport& report, MessageChecker::Reporting& reporting) {
    const SocialNetworkReportRecord record{.time = ConvertTime(report.time),
                                           .userSecurityId = Text(report.userSecurityId),
                                           .contactId = report.contactId.id,
                                           .bestContactName = report.bestContactName,
                                           .subject = report.subject,
                                           .body = report.body,
                                           .network = ConvertProtocol(report.contactId.protocol),
                                           .isIncoming = report.direction == service::MessageDirection::In};
    reporting.ReportMessage(record, report.isMessageBlocked, ConvertBlockReason(report.blockReason),
                            Text(report.personalInfoFound), Text(report.keywordsFound));
}

void Deliver(const KeywordsCheckReport& report, Keywords::KeywordsCheckReporting& reporting) {
    reporting.ReportKeyword(ConvertTime(report.time), Text(report.userSecurityId), Text(report.keyword),
                            ConvertProtocol(report.contactId.protocol), Text(report.bestContactName),
                            report.direction == service::MessageDirection::In);
}

void Deliver(const KeywordsCheckReport& report, Keywords::PersonalInfoCheckReporting& reporting) {
    reporting.ReportPersonalInfo(ConvertTime(report.time), Text(report.userSecurityId), Text(report.keyword),
                                 Text(report.keywordAlias), ConvertProtocol(report.contactId.protocol),
                                 Text(report.bestContactName));
}

}  // namespace

template <class Report, class Reporting>
qor::ResultCode ReportSender<Report, Reporting>::Send(const Report& report) {
    return this->Boundary([&] { Deliver(report, *reporting_); });
}

template class ReportSender<MessageCheckReport, MessageChecker::Reporting>;
template class ReportSender<KeywordsCheckReport, Keywords::KeywordsCheckReporting>;
template class ReportSender<KeywordsCheckReport, Keywords::PersonalInfoCheckReporting>;

}  // namespace wd::parental_control::social_network_control
