#pragma once

#include "api/web_activity.h"
#include "qor/objptr.h"

namespace wd::parental_control::web_activity {

struct WebActivityUserSettings {
    UserId userId;
    wd::web_site_control::UrlMasksSettings whiteList;
    CategoryIds denyCategories;
    CategoryIds strictProhibitedCategories;

    bool operator==(const WebActivityUserSettings&) const = default;
};

struct WebActivitySettings {
    qor::Vector<WebActivityUserSettings> users;
    bool categorizerModeFlag0 = true;
    bool categorizerModeFlag2 = true;

    bool operator==(const WebActivitySettings&) const = default;
};

struct EventSinks {
    qor::objptr_t<IStartWebActivityEventSink> start;
    qor::objptr_t<IStopWebActivityEventSink> stop;
    qor::objptr_t<IRestrictionIgnoringEventSink> restriction;
};

/// Reports the pages at which its users look, until it is released. One call at a time.
struct IWebActivity : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xe8893e45;

    /// A failure keeps what was done before it. The mode flags take effect when the first user comes.
    virtual qor::ResultCode SetSettings(const WebActivitySettings& settings) = 0;

    /// Lets the user's domains be reported once more. `UnspecifiedError` for a user who is not watched.
    virtual qor::ResultCode ClearIgnoredRestrictions(const UserId& userId) = 0;
};

/// Raises when a user cannot be watched.
qor::objptr_t<IWebActivity> CreateWebActivity(qor::IServiceLocator* locator, EventSinks sinks,
                                              const WebActivitySettings& settings);

}  // namespace wd::parental_control::web_activity
