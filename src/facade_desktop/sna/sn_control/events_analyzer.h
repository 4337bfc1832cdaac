#pragma once

#include "api/social_network_control/facade.h"
#include "qor/object.h"

namespace wd::social_network_control {

/// Takes the engine's events to one user's service, and its verdicts back: the only road by which they change traffic.
/// An event that cannot be analysed fails where social-network control covers the user, as it could hide a message
/// that the control would stop; for a user whom it does not cover, the event goes on as it is.
class EventsAnalyzer : public qor::ObjectBase<sna_engine::IAnalysisEvents> {
public:
    using Event = sna_engine::IEventProperties;

    EventsAnalyzer(qor::IServiceLocator* locator, qor::objptr_t<service::ISocialNetworkEventsAnalyzer> analyzer,
                   bool isControlled)
        : ObjectBase(locator), analyzer_(std::move(analyzer)), isControlled_(isControlled) {}

    qor::ResultCode OnListView(Event* event) override { return Analyze(event, MessageEventType::ListView); }
    qor::ResultCode OnMessageView(Event* event) override { return Analyze(event, MessageEventType::MsgView); }
    qor::ResultCode OnMessagePost(Event* event) override { return Analyze(event, MessageEventType::MsgPost); }

private:
    qor::ResultCode Analyze(const qor::objptr_t<Event>& event, MessageEventType type) const;
    void AnalyzeMessageEvent(Event& event, MessageEventType type) const;

    const qor::objptr_t<service::ISocialNetworkEventsAnalyzer> analyzer_;
    const bool isControlled_;
};

}  // namespace wd::social_network_control
