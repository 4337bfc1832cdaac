#pragma once

#include "qor/object.h"
#include "services/sna/sn_control/dictionaries.h"
#include "services/sna/sn_control/report_key.h"
#include "services/sna/sn_control/trace_formats.h"

namespace wd::services::social_network_control {

/// Lets each distinct report through once. One that the next sender refuses counts as sent.
template <class Report>
class ReportsDeduplicator : public qor::ObjectBase<IReportSender<Report>> {
public:
    ReportsDeduplicator(qor::IServiceLocator* locator, std::shared_ptr<ISentReportsDictionary> sentReports,
                        qor::objptr_t<IReportSender<Report>> next)
        : ReportsDeduplicator::ObjectBase(locator), sentReports_(std::move(sentReports)), next_(std::move(next)) {}

    qor::ResultCode Send(const Report& report) override {
        return this->Boundary([&] {
            if (sentReports_->AddIfAbsent(KeyOf(report))) qor::CheckResult(next_->Send(report));
        });
    }

private:
    const std::shared_ptr<ISentReportsDictionary> sentReports_;
    const qor::objptr_t<IReportSender<Report>> next_;
};

/// Writes each report to the trace, personal data and all.
template <class Report>
class ReportsTracer : public qor::ObjectBase<IReportSender<Report>> {
public:
    ReportsTracer(qor::IServiceLocator* locator, const char* name, qor::objptr_t<IReportSender<Report>> next)
        : ReportsTracer::ObjectBase(locator), name_(name), next_(std::move(next)) {}

    qor::ResultCode Send(const Report& report) override {
        return this->Boundary([&] {
            QOR_TRACE(this->Tracer(), qor::TraceLevel::Progress) << "Social network report " << name_ << ": " << report;
            return next_->Send(report);
        });
    }

private:
    const char* const name_;
    const qor::objptr_t<IReportSender<Report>> next_;
};

}  // namespace wd::services::social_network_control
