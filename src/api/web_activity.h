#pragma once

#include "api/web_site_control/settings.h"
#include "qor/rtl/guid.h"

// The pages at which users look.

namespace browser_integration::web_session_monitor {

/// A page in a tab.
struct IWebSession : qor::IObject {
    virtual qor::ResultCode GetUrl(qor::WString* url) = 0;

    /// The address as it is reported.
    virtual qor::ResultCode GetPageUrl(qor::WString* url) = 0;
    virtual qor::ResultCode GetTitle(qor::WString* title) = 0;
    virtual qor::ResultCode GetId(fc::GUID* id) = 0;
    virtual qor::ResultCode GetPageData(qor::Bytes* data) = 0;
};

/// Any thread.
struct IWebSessionMonitorEvents2 : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x355a1f12;

    virtual qor::ResultCode OnSessionActivated(IWebSession* session) = 0;
    virtual qor::ResultCode OnSessionDeactivated(IWebSession* session) = 0;
    virtual qor::ResultCode OnSessionCreated(IWebSession* session) = 0;
    virtual qor::ResultCode OnSessionClosed(IWebSession* session) = 0;
};

struct IWebSessionMonitor : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x6bc2c504;

    QOR_UNUSED_SLOT(3)
    QOR_UNUSED_SLOT(4)
    virtual qor::ResultCode Subscribe(const wd::PrincipalId& user, IWebSessionMonitorEvents2* events) = 0;
    virtual qor::ResultCode Unsubscribe(const wd::PrincipalId& user, IWebSessionMonitorEvents2* events) = 0;
};

}  // namespace browser_integration::web_session_monitor

namespace wd::parental_control::web_activity {

using wd::web_site_control::CategoryIds;

/// A page has come to the front.
struct WebActivityEvent {
    static constexpr uint32_t typeId = 0x5483bb20;

    fc::GUID activityId;
    UserId userId;
    qor::WString url;
    qor::WString resourceTitle;
    CategoryIds allowedContentCategories;
    CategoryIds deniedContentCategories;
    CategoryIds strictDeniedContentCategories;
    bool whiteListed = false;
};

struct StopWebActivityEvent {
    static constexpr uint32_t typeId = 0xe563480e;

    fc::GUID activityId;
};

/// A page of denied categories is open all the same.
struct RestrictionIgnoringEvent {
    qor::Bytes pageData;
    qor::WString url;
    qor::WString resourceTitle;
    CategoryIds allowedContentCategories;
    CategoryIds deniedContentCategories;  ///< Without the strictly denied ones.
    CategoryIds strictDeniedContentCategories;
};

template <class Event, qor::InterfaceId Id>
struct IEventSink : qor::IObject {
    static constexpr qor::InterfaceId iid = Id;

    /// Any thread.
    virtual qor::ResultCode Publish(const Event* event) = 0;
};

using IStartWebActivityEventSink = IEventSink<WebActivityEvent, 0xf029e06e>;
using IStopWebActivityEventSink = IEventSink<StopWebActivityEvent, 0x73589814>;

/// The product's own; the other two are the task's.
using IRestrictionIgnoringEventSink = IEventSink<RestrictionIgnoringEvent, 0x5dc66d24>;

}  // namespace wd::parental_control::web_activity
