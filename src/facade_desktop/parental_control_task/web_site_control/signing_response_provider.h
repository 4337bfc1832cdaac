#pragma once

#include "api/web_site_control/block_pages.h"
#include "qor/object.h"

namespace wd::parental_control::web_site_control {

enum class ResponseTemplateComponent : uint32_t { AntiPhishing = 0, AntiMalware = 1, ParentalControl = 2 };
enum class ResponseTemplateVerdictSource : uint32_t { Database = 0, Cloud = 1, Heuristic = 2, UserList = 3 };

struct ResponseTemplateMarker {
    uint8_t reserved = 1;
    bool silent = false;
    ResponseTemplateComponent component{};
    ResponseTemplateVerdictSource source{};
};

/// The comment by which the product knows its own block pages.
qor::String ComposeMarker(const ResponseTemplateMarker& marker);

/// The database wins over the heuristic, and that over the cloud. Raises for categories that name none of them.
ResponseTemplateVerdictSource GetVerdictSource(const BlockingInfo& blockingInfo);

/// Appends the marker to the pages of another provider.
class SigningResponseProvider : public qor::ObjectBase<IResponseProvider> {
public:
    SigningResponseProvider(qor::IServiceLocator* locator, qor::objptr_t<IResponseProvider> inner)
        : ObjectBase(locator), inner_(std::move(inner)) {}

    qor::ResultCode ComposeNotificationHtml(const BlockingInfo& blockingInfo, qor::String& htmlResponse) override;

private:
    const qor::objptr_t<IResponseProvider> inner_;
};

}  // namespace wd::parental_control::web_site_control
