#include "services/sna/sn_control/sn_events_analyzer.h"

#include "services/sna/sn_control/trace_formats.h"

namespace wd::services::social_network_control {

qor::ResultCode SocialNetworkEventsAnalyzer::AnalyzeMessage(const MessageRecord& record, MessageVerdict* verdict) {
    return Boundary([&] {
        qor::Check(verdict);
        const Message message = messageFactory_.CreateMessage(record);
        const MessageCheckResult result = checker_->CheckMessage(message);
        const qor::ResultCode reported = Boundary([&] { reports_.Send(message, result); });

        // A failure lets the message through, so that of a forbidden message's reports is only traced.
        if (qor::Failed(reported) && result.verdict != MessageVerdict::Block) return reported;
        *verdict = result.verdict;
        return qor::result::Ok;
    });
}

qor::ResultCode SocialNetworkEventsAnalyzer::AnalyzeProfile(const EventPropertyRecord& profileOwner) {
    return Boundary([&] {
        if (profileOwner.socialNetworkId->empty())
            throw qor::ResultCodeException(qor::result::InvalidArgument, u"a profile without its network");
        users_->GetOrCreateUser(profileOwner);
    });
}

qor::ResultCode SocialNetworkEventsTracer::AnalyzeMessage(const MessageRecord& message, MessageVerdict* verdict) {
    return Boundary([&] {
        QOR_TRACE(Tracer(), qor::TraceLevel::Progress)
            << "Social network message: " << message << " (userSecurityId=" << userSecurityId_ << ")";
        qor::CheckResult(analyzer_->AnalyzeMessage(message, verdict));
        QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "Social network message verdict: " << *verdict;
    });
}

qor::ResultCode SocialNetworkEventsTracer::AnalyzeProfile(const EventPropertyRecord& profileOwner) {
    return Boundary([&] {
        QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "Social network profile: { profileOwner=" << profileOwner
                                                       << " } (userSecurityId=" << userSecurityId_ << ")";
        return analyzer_->AnalyzeProfile(profileOwner);
    });
}

}  // namespace wd::services::social_network_control
