#pragma once

#include "api/processes.h"

// What the host knows of installed applications, whether they run or not.

namespace app_ctrl {

struct LocalizedInfo {
    qor::WString name;
    qor::WString description;
};

struct ICategoryLocalizer : qor::IObject {
    QOR_UNUSED_SLOT(3)
    QOR_UNUSED_SLOT(4)

    /// `NotFound` when the category has no texts in the user's language.
    virtual qor::ResultCode GetLocalizedInfo(fc::GUID categoryId, LocalizedInfo* info) = 0;
};

struct IApplicationCategorizer : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x12536e52;
    static constexpr uint32_t instance = 0x8a6f39e6;

    /// `False` when the application has none.
    virtual qor::ResultCode GetApplicationCategory(IApplication* application, ICategory** category) = 0;
    QOR_UNUSED_SLOT(4)
    virtual qor::ResultCode GetLocalizer(ICategoryLocalizer** localizer) = 0;
};

struct IHostApplicationEnumerator : qor::IObject {
    QOR_UNUSED_SLOT(3)

    /// `False` at the end.
    virtual qor::ResultCode Next(IApplication** application) = 0;
};

struct IApplicationProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x163bdb22;

    virtual qor::ResultCode CreateEnumerator(IHostApplicationEnumerator** enumerator) = 0;

    /// `NotFound` for an unknown id.
    virtual qor::ResultCode GetApplicationById(uint64_t id, IApplication** application) = 0;
    virtual qor::ResultCode GetApplicationByPath(const char16_t* path, IApplication** application) = 0;
};

struct IPathExpander : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x6dd4bcbb;

    /// Replaces environment variables such as "%systemroot%".
    virtual qor::ResultCode ExpandPath(const char16_t* pattern, qor::WString* path) = 0;
};

}  // namespace app_ctrl
