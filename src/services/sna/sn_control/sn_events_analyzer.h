#pragma once

#include "qor/object.h"
#include "services/sna/sn_control/reports_sender.h"

namespace wd::services::social_network_control {

/// Drives one event through the service.
class SocialNetworkEventsAnalyzer : public qor::ObjectBase<ISocialNetworkEventsAnalyzer> {
public:
    SocialNetworkEventsAnalyzer(qor::IServiceLocator* locator, MessageFactory messageFactory,
                                std::shared_ptr<UsersBase> users, std::shared_ptr<const MessageChecker> checker,
                                ReportsSender reports)
        : ObjectBase(locator),
          messageFactory_(std::move(messageFactory)),
          users_(std::move(users)),
          checker_(std::move(checker)),
          reports_(std::move(reports)) {}

    qor::ResultCode AnalyzeMessage(const MessageRecord& record, MessageVerdict* verdict) override;
    qor::ResultCode AnalyzeProfile(const EventPropertyRecord& profileOwner) override;

private:
    const MessageFactory messageFactory_;
    const std::shared_ptr<UsersBase> users_;
    const std::shared_ptr<const MessageChecker> checker_;
    const ReportsSender reports_;
};

/// Writes each event and each verdict to the trace, personal data and all.
class SocialNetworkEventsTracer : public qor::ObjectBase<ISocialNetworkEventsAnalyzer> {
public:
    SocialNetworkEventsTracer(qor::IServiceLocator* locator, UserId userSecurityId,
                              qor::objptr_t<ISocialNetworkEventsAnalyzer> analyzer)
        : ObjectBase(locator), userSecurityId_(std::move(userSecurityId)), analyzer_(std::move(analyzer)) {}

    qor::ResultCode AnalyzeMessage(const MessageRecord& message, MessageVerdict* verdict) override;
    qor::ResultCode AnalyzeProfile(const EventPropertyRecord& profileOwner) override;

private:
    const UserId userSecurityId_;
    const qor::objptr_t<ISocialNetworkEventsAnalyzer> analyzer_;
};

}  // namespace wd::services::social_network_control
