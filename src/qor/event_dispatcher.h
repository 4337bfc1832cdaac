#pragma once

#include <algorithm>
#include <vector>

#include "qor/objptr.h"
#include "qor/rtl/error_handling.h"
#include "qor/system/sync/snapshot.h"

namespace qor {

/// Implements `ISubscription`, and is named in its place among an object's interfaces. Events are delivered by
/// walking `GetSubscribers()`, with no lock held; whoever unsubscribes meanwhile still gets that one event.
template <class ISubscription, class IEvents>
class EventDispatcher : public ISubscription {
public:
    using Subscribers = std::vector<objptr_t<IEvents>>;

    /// The same subscriber may be added twice.
    ResultCode Subscribe(IEvents* subscriber) override {
        if (!subscriber) return result::InvalidArgument;
        return Boundary(nullptr, [&] { subscribers_.Update([&](Subscribers& all) { all.emplace_back(subscriber); }); });
    }

    /// Removes its first subscription, or answers `NotFound`.
    ResultCode Unsubscribe(IEvents* subscriber) override {
        return Boundary(nullptr, [&] {
            ResultCode answer = result::NotFound;
            subscribers_.Update([&](Subscribers& all) {
                const auto found = std::find(all.begin(), all.end(), subscriber);
                if (found == all.end()) return;
                all.erase(found);
                answer = result::Ok;
            });
            return answer;
        });
    }

    std::shared_ptr<const Subscribers> GetSubscribers() const { return subscribers_.Get(); }

    /// Delivers one event, whatever the subscribers answer. An exception ends the walk with `UnspecifiedError`.
    template <class Event, class... Args>
    ResultCode NotifySubscribers(Event event, const Args&... args) const noexcept {
        try {
            const auto subscribers = GetSubscribers();
            for (const auto& subscriber : *subscribers) (*subscriber.*event)(args...);
            return result::Ok;
        } catch (...) {
            return result::UnspecifiedError;
        }
    }

private:
    sync::Snapshot<Subscribers> subscribers_;
};

}  // namespace qor
