#pragma once

#include <functional>
#include <memory>

#include "qor/rtl/error_handling.h"

namespace wd::services::social_network_control {

/// Tells a sink of a change when the scope ends, if the sink still lives. Declared before a lock guard, it does so
/// after the lock has been left.
template <class Sink, class Notify>
class [[nodiscard]] ScopedChangeNotifier {
public:
    ScopedChangeNotifier(const std::weak_ptr<Sink>& sink, Notify notify) : sink_(sink), notify_(notify) {}
    ScopedChangeNotifier(const ScopedChangeNotifier&) = delete;

    ~ScopedChangeNotifier() {
        if (!changed_) return;
        if (const auto sink = sink_.lock()) qor::Boundary(nullptr, [&] { std::invoke(notify_, *sink); });
    }

    void MarkChanged() { changed_ = true; }

private:
    const std::weak_ptr<Sink>& sink_;
    const Notify notify_;
    bool changed_ = false;
};

}  // namespace wd::services::social_network_control
