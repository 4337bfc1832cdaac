#pragma once

#include "api/url_formatter.h"
#include "host/core/service.h"

namespace host {

/// The form without scheme is the address as its server reads it (`ServedHost`, `ServedPath`), with the query as it
/// stands: "www.bing.com/search?q=owls" for "http://u@WWW.Bing.com.:80/s%65arch?q=owls#top". The normalised one has
/// scheme and host in lower case and is percent-decoded, but for its delimiters.
class UrlFormatter : public Service<wd::IUrlFormatter> {
public:
    qor::ResultCode Format(const qor::String& url, uint32_t* mode, Options options, qor::String* text) override;
};

}  // namespace host
