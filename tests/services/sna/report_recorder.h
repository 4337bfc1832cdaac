#pragma once

#include <vector>

#include "api/social_network_control/reports.h"
#include "host/core/service.h"

namespace tests {

/// The end of a chain of report senders.
template <class Report>
struct ReportRecorder : host::Service<wd::services::social_network_control::IReportSender<Report>> {
    qor::ResultCode Send(const Report& report) override {
        return this->Serve([&] { reports.push_back(report); });
    }

    std::vector<Report> Take() { return std::exchange(reports, {}); }

    std::vector<Report> reports;
};

}  // namespace tests
