#pragma once

#include "qor/interfaces.h"
#include "qor/types/string.h"

namespace wd {

/// Goes before every event. Tutelix leaves it empty.
struct PublicationHeader {
    qor::WString firstText;
    qor::WString secondText;
    uint32_t value = 0;
};

/// Shows the product an event for the length of a call.
struct TypedEvent {
    const void* event = nullptr;
    uint32_t typeId = 0;
    const void* reserved = nullptr;

    template <class Event>
    static TypedEvent Of(const Event& event) {
        return {&event, Event::typeId};
    }

    /// Null when the event is of another type.
    template <class Event>
    const Event* As() const {
        return typeId == Event::typeId ? static_cast<const Event*>(event) : nullptr;
    }
};

struct IWebActivityEventSink : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x2ef12f6e;

    virtual qor::ResultCode Publish(const PublicationHeader& header, const TypedEvent& event) = 0;
};

}  // namespace wd
