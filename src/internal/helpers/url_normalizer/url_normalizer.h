#pragma once

#include "api/url_formatter.h"
#include "qor/objptr.h"

namespace wd::helpers::url_normalizer {

/// The one form in which URLs are compared, as the host writes it. Any thread; a failure raises.
class UrlNormalizer {
public:
    explicit UrlNormalizer(qor::IServiceLocator* locator);

    qor::WString Normalize(const qor::WString& url) const;
    qor::WString Normalize(const qor::String& utf8Url) const;

private:
    qor::objptr_t<IUrlFormatter> formatter_;
};

}  // namespace wd::helpers::url_normalizer
