#pragma once

#include <functional>
#include <map>

#include "api/event_publisher.h"
#include "host/core/host.h"

namespace host {

/// Receives the events that the module publishes, and hands each to whoever asked for its type.
class Publisher : public Feature, public Service<wd::IWebActivityEventSink> {
public:
    explicit Publisher(Host& host) { host.locator.Provide<wd::IWebActivityEventSink>(*this); }

    /// Before other threads run. `Event` has a `typeId`.
    template <class Event>
    void On(std::function<void(const Event&)> handler) {
        handlers_[Event::typeId] = [handler](const wd::TypedEvent& event) { handler(*event.As<Event>()); };
    }

    qor::ResultCode Publish(const wd::PublicationHeader&, const wd::TypedEvent& event) override {
        return Serve([&] { handlers_.at(event.typeId)(event); });
    }

private:
    std::map<uint32_t, std::function<void(const wd::TypedEvent&)>> handlers_;
};

}  // namespace host
