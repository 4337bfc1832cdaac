#pragma once

#include "api/url_formatter.h"
#include "host/core/service.h"

namespace host {

/// Both forms have scheme and host in lower case, and neither is percent-decoded.
class UrlFormatter : public Service<wd::IUrlFormatter> {
public:
    qor::ResultCode Format(const qor::String& url, uint32_t* mode, Options options, qor::String* text) override;
};

}  // namespace host
