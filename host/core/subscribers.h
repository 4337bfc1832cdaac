#pragma once

#include "host/core/service.h"
#include "qor/event_dispatcher.h"

namespace host {

/// A service whose two operations are `Subscribe(events)` and `Unsubscribe(events)`.
template <class ISubscription, class IEvents>
class Subscribers : public Service<qor::EventDispatcher<ISubscription, IEvents>> {
public:
    qor::ResultCode Subscribe(IEvents* subscriber) override {
        return this->Serve([&] { return Dispatcher::Subscribe(subscriber); });
    }

    qor::ResultCode Unsubscribe(IEvents* subscriber) override {
        return this->Serve([&] { return Dispatcher::Unsubscribe(subscriber); });
    }

    /// Calls `event` on each subscriber, with no lock held.
    template <class Event, class... Args>
    void Notify(Event event, const Args&... args) const {
        const auto subscribers = this->GetSubscribers();
        for (const auto& subscriber : *subscribers) (*subscriber.*event)(args...);
    }

    /// As when the host's process ends.
    void Clear() {
        const auto subscribers = this->GetSubscribers();
        for (const auto& subscriber : *subscribers) Dispatcher::Unsubscribe(subscriber.get());
    }

private:
    using Dispatcher = qor::EventDispatcher<ISubscription, IEvents>;
};

}  // namespace host
