#include "internal/helpers/url_normalizer/url_normalizer.h"

#include "internal/helpers/text/conversions.h"
#include "qor/services.h"

namespace wd::helpers::url_normalizer {

UrlNormalizer::UrlNormalizer(qor::IServiceLocator* locator) : formatter_(qor::GetInterface<IUrlFormatter>(locator)) {}

qor::WString UrlNormalizer::Normalize(const qor::WString& url) const {
    return Normalize(ConvertUcs2ToUtf8(url));
}

qor::WString UrlNormalizer::Normalize(const qor::String& utf8Url) const {
    uint32_t mode = 1;
    return ConvertUtf8ToUcs2(
        qor::Fetch(*formatter_, &IUrlFormatter::Format, utf8Url, &mode, IUrlFormatter::Options::Normalized));
}

}  // namespace wd::helpers::url_normalizer
