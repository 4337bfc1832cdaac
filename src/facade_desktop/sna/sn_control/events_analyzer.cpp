#include "facade_desktop/sna/sn_control/events_analyzer.h"

#include "facade_desktop/sna/sn_control/event_properties.h"

namespace wd::social_network_control {

qor::ResultCode EventsAnalyzer::Analyze(const qor::objptr_t<Event>& event, MessageEventType type) const {
    const qor::ResultCode answer = Boundary([&] {
        if (!event) throw qor::ResultCodeException(qor::result::InvalidArgument, u"no event");
        if (type == MessageEventType::MsgView && IsProfileEvent(*event)) {
            qor::CheckResult(analyzer_->AnalyzeProfile(BuildProfileRecord(*event)));
        } else {
            AnalyzeMessageEvent(*event, type);
        }
    });
    return isControlled_ ? answer : qor::result::Ok;
}

void EventsAnalyzer::AnalyzeMessageEvent(Event& event, MessageEventType type) const {
    const service::MessageVerdict verdict =
        qor::Fetch(*analyzer_, &service::ISocialNetworkEventsAnalyzer::AnalyzeMessage, BuildMessageRecord(event, type));
    if (verdict == service::MessageVerdict::Block) ApplyBlockVerdict(event);
}

}  // namespace wd::social_network_control
