#pragma once

#include "api/users.h"
#include "host/core/service.h"

namespace tests {

/// A host's monitor of each user's events that answers every subscription with `answer` and keeps the receiver all
/// the same, for good: it hands it to the host's own `monitor`, which goes on telling it, and answers every
/// unsubscription with `NotFound`.
template <class Monitor, class Receiver>
struct KeepingEveryReceiver : host::Service<Monitor> {
    KeepingEveryReceiver(Monitor& monitor, qor::ResultCode answer) : monitor(monitor), answer(answer) {}

    qor::ResultCode Subscribe(const wd::PrincipalId& user, Receiver* receiver) override {
        monitor.Subscribe(user, receiver);
        return answer;
    }

    qor::ResultCode Unsubscribe(const wd::PrincipalId&, Receiver*) override { return qor::result::NotFound; }

    Monitor& monitor;
    const qor::ResultCode answer;
};

}  // namespace tests
