/*
 * Declares the data and interfaces through which application control tells the product of events
 * and asks it for decisions and unseen use. Events go out through sinks stamped from one template,
 * and their structures build on each other by inheritance. Answers come back through the pointers
 * passed in, while the result code tells of success or failure.
 */
#pragma once

#include "api/event_publisher.h"
#include "api/users.h"
#include "qor/rtl/guid.h"
#include "qor/system/datetime/datetime.h"

// What application control tells and asks the product. All times are in host form.

namespace wd::parental_control::application_control {

// Numbered differently from `ApplicationBlockReason`, so convert by name. Subtracting one works
// for `DailyLimit`, 2 to 1, but would turn `AgeRating`, 5, into 4, which is `ContentCategory`
// there.
enum class Restriction : uint32_t {
    None,
    BlackList,
    DailyLimit,
    Schedule,
    Break,
    AgeRating,
    ContentCategory,
    ApplicationCategory,
};

struct ApplicationEventData {
    fc::GUID id;  ///< Always zero.
    PrincipalId userId;
    uint64_t applicationId = 0;
    qor::datetime::DateTime time{0};
};

struct ApplicationRestrictedEventData : ApplicationEventData {
    Restriction restriction = Restriction::None;
};

struct ApplicationEndingEventData : ApplicationRestrictedEventData {
    qor::datetime::DateTime endTime{0};
};

// Pins the layout where pointers have four bytes; elsewhere the first operand is true and the
// sizes go unchecked. The four-byte `restriction` adds eight because the size is padded, from 48
// to 56.
static_assert(sizeof(void*) != 4 ||
              (sizeof(ApplicationEventData) == 48 && sizeof(ApplicationRestrictedEventData) == 56 &&
               sizeof(ApplicationEndingEventData) == 64));

// The id is part of the type, so sinks with the same event data, such as those for blocked starts
// and for stops, remain distinct interfaces.
template <qor::InterfaceId Id, class EventData>
struct IApplicationEventSink : qor::IObject {
    static constexpr qor::InterfaceId iid = Id;
    using Event = EventData;

    virtual qor::ResultCode Notify(const Event& event) = 0;
};

using IApplicationStartBlockedEventSink = IApplicationEventSink<0x4a43215e, ApplicationRestrictedEventData>;
using IApplicationStartedEventSink = IApplicationEventSink<0x6198e1ad, ApplicationEventData>;
using IApplicationStoppedEventSink = IApplicationEventSink<0xc9593a19, ApplicationRestrictedEventData>;
using IApplicationWarningEventSink = IApplicationEventSink<0xac835a2d, ApplicationEndingEventData>;
using IApplicationFinalWarningEventSink = IApplicationEventSink<0x7ed1c75d, ApplicationEndingEventData>;
using IApplicationWarningCancelledEventSink = IApplicationEventSink<0x2e9eca57, ApplicationEventData>;

enum class ApplicationBlockReason : uint32_t {
    BlackList,
    DailyLimit,
    Schedule,
    Break,
    ContentCategory,
    AgeRating,
    ApplicationCategory,
};

struct ApplicationBlockRequest {
    static constexpr uint32_t typeId = 0x297b85f7;

    fc::GUID requestId;
    uint64_t applicationId = 0;
    qor::Hash16 applicationHash = {};
    UserId userId;
    qor::datetime::DateTime time;  ///< When the application is to be closed.
    ApplicationBlockReason reason = ApplicationBlockReason::BlackList;
    // Begins as consent, so a resolver that leaves the request untouched lets the closing go
    // ahead.
    bool answer = true;  ///< False frees the application until its last process ends.
};

struct IApplicationBlockRequestResolver : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xa5754418;

    virtual qor::ResultCode ResolveBlockRequest(ApplicationBlockRequest* request) = 0;

    /// Has no meaning yet.
    virtual qor::ResultCode ResolveReserved(ApplicationBlockRequest* request, uint32_t first, uint32_t second) = 0;
};

using BlockRequestContext = PublicationHeader;

struct ResolverRequest {
    // A plain pointer that this structure never frees. It carries no type, so `requestType` has to
    // tell what it points to.
    void* payload = nullptr;
    uint32_t requestType = 0;
    qor::objptr_t<qor::IObject> result;
};

struct IHostRequestResolver : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xee0eade2;

    /// Answers in the payload. A block request that fails counts as agreed to.
    virtual qor::ResultCode Resolve(const BlockRequestContext& context, ResolverRequest* request) = 0;
};

// Successive answers add up: 60 seconds and then 30 mean 90 in all, and an answer that is dropped
// is lost.
struct IAppAdditionalTimeUsedGetter : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x337a6182;

    /// Use that Tutelix has not seen. The product reports each stretch only once.
    virtual qor::ResultCode GetAdditionalTimeUsed(const uint64_t& applicationId, const PrincipalId& userId,
                                                  qor::datetime::Duration* used) = 0;
};

}  // namespace wd::parental_control::application_control
