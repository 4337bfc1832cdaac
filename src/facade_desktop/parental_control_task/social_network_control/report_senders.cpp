#include "facade_desktop/parental_control_task/social_network_control/report_senders.h"

#include <algorithm>

#include "internal/helpers/enum_tools/enum_converter.h"

namespace wd::parental_control::social_network_control {
namespace {

using service::KeywordsCheckReport;
using service::MessageCheckReport;
using service::Protocol;
using Text = std::u16string;

constexpr helpers::EnumConverter<Protocol, Network, 2> Networks{
    {{Protocol::Facebook, Network::Facebook}, {Protocol::Twitter, Network::Twitter}}};

Network ConvertProtocol(Protocol protocol) {
    return Networks.Forward(protocol);
}

/// The product has no code for a network that the module does not know. Its messages are judged all the same.
bool HasNetworkCode(Protocol protocol) {
    return std::ranges::find(Networks.pairs, protocol, &decltype(Networks)::Pair::from) != std::end(Networks.pairs);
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
    return this->Boundary([&] {
        if (HasNetworkCode(report.contactId.protocol)) {
            Deliver(report, *reporting_);
        } else {
            QOR_TRACE(this->Tracer(), qor::TraceLevel::Warning)
                << "No report of a network that the product has no code for";
        }
    });
}

template class ReportSender<MessageCheckReport, MessageChecker::Reporting>;
template class ReportSender<KeywordsCheckReport, Keywords::KeywordsCheckReporting>;
template class ReportSender<KeywordsCheckReport, Keywords::PersonalInfoCheckReporting>;

}  // namespace wd::parental_control::social_network_control
