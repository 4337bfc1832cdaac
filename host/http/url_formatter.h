#pragma once

#include "api/url_formatter.h"
#include "host/core/service.h"

namespace host {

/// Both forms have scheme and host in lower case. Only the normalised one is percent-decoded, but for its delimiters.
class UrlFormatter : public Service<wd::IUrlFormatter> {
public:
    qor::ResultCode Format(const qor::String& url, uint32_t* mode, Options options, qor::String* text) override;
};

}  // namespace host
