#pragma once

#include <algorithm>
#include <span>

#include "qor/rtl/error_handling.h"

namespace wd::helpers {

/// Guards the order of calls. It has no lock of its own.
template <class State>
class StateMachine {
public:
    struct Transition {
        State from;
        State to;

        bool operator==(const Transition&) const = default;
    };

    /// `transitions` must outlive the machine. Staying in a state is a transition like any other.
    StateMachine(State initial, std::span<const Transition> transitions) : state_(initial), transitions_(transitions) {}

    bool IsChangeAllowed(State next) const {
        return std::ranges::find(transitions_, Transition{state_, next}) != transitions_.end();
    }

    /// Raises `CheckFailedException`, and stays, when the change is not allowed.
    void ChangeState(State next) {
        qor::Check(IsChangeAllowed(next), u"the state may not change so");
        state_ = next;
    }

private:
    State state_;
    std::span<const Transition> transitions_;
};

}  // namespace wd::helpers
