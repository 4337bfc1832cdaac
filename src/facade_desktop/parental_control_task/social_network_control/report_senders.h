#pragma once

#include <memory>

#include "api/social_network_control/reports.h"
#include "facade_desktop/parental_control_task/social_network_control/reporting.h"
#include "qor/object.h"

namespace wd::parental_control::social_network_control {

namespace service = services::social_network_control;

/// Hands a report of the service's to a receiver of the task's, in the product's terms. One for which there are no
/// such terms fails, and reaches nobody.
template <class Report, class Reporting>
class ReportSender : public qor::ObjectBase<service::IReportSender<Report>> {
public:
    ReportSender(qor::IServiceLocator* locator, std::shared_ptr<Reporting> reporting)
        : ReportSender::ObjectBase(locator), reporting_(std::move(reporting)) {}

    qor::ResultCode Send(const Report& report) override;

private:
    const std::shared_ptr<Reporting> reporting_;
};

using MessageCheckReportSender = ReportSender<service::MessageCheckReport, MessageChecker::Reporting>;
using KeywordReportSender = ReportSender<service::KeywordsCheckReport, Keywords::KeywordsCheckReporting>;
using PersonalInfoReportSender = ReportSender<service::KeywordsCheckReport, Keywords::PersonalInfoCheckReporting>;

}  // namespace wd::parental_control::social_network_control
