#pragma once

#include "api/application_usage_control/service.h"
#include "qor/object.h"

namespace wd::services::application_usage_control {

/// For a session that only checks a start: nothing but a refusal is news.
class BlockedOnlyEventSink : public qor::SimpleObjectBase<IApplicationUsageControlEventsSink> {
public:
    using Info = ApplicationSessionInfo;

    explicit BlockedOnlyEventSink(qor::objptr_t<IApplicationUsageControlEventsSink> sink) : sink_(std::move(sink)) {}

    qor::ResultCode ApplicationStartBlocked(const Info& info, const DateTime& startTime,
                                            ApplicationRestriction restriction, const fc::GUID& eventId) override {
        return sink_->ApplicationStartBlocked(info, startTime, restriction, eventId);
    }

    qor::ResultCode ApplicationSessionStarted(const Info&, const DateTime&, ApplicationRestriction,
                                              const fc::GUID&) override {
        return qor::result::Ok;
    }

    qor::ResultCode BeforeApplicationSessionEnded(const Info&, ApplicationRestriction, const DateTime&) override {
        return qor::result::Ok;
    }

    qor::ResultCode StartApplicationSessionEnding(const Info&, const DateTime&, const ProcessIds&,
                                                  ApplicationRestriction) override {
        return qor::result::Ok;
    }

    qor::ResultCode StopApplicationSessionEnding(const Info&, uint32_t) override { return qor::result::Ok; }

    qor::ResultCode ApplicationSessionEnded(const Info&, const DateTime&, const DateTime&, SessionEndKind,
                                            ApplicationRestriction, const fc::GUID&) override {
        return qor::result::Ok;
    }

private:
    const qor::objptr_t<IApplicationUsageControlEventsSink> sink_;
};

}  // namespace wd::services::application_usage_control
