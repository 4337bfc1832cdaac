#pragma once

#include "host/core/subscribers.h"

namespace tests {

/// A host's subscription that answers `False`: one that then tells of nothing (`tells` false), or one that tells of
/// every event all the same. It stands in for the host's own `events`, which it forwards to.
template <class Subscription, class Events>
struct OddlyAnswering : host::Service<Subscription> {
    explicit OddlyAnswering(host::Subscribers<Subscription, Events>& events, bool tells)
        : events(events), tells(tells) {}

    qor::ResultCode Subscribe(Events* subscriber) override {
        if (tells) events.Subscribe(subscriber);
        return qor::result::False;
    }

    qor::ResultCode Unsubscribe(Events* subscriber) override {
        return tells ? events.Unsubscribe(subscriber) : qor::result::Ok;
    }

    host::Subscribers<Subscription, Events>& events;
    const bool tells;
};

}  // namespace tests
