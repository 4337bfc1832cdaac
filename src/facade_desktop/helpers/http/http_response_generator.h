#pragma once

#include "api/http/pipeline.h"
#include "qor/services.h"

namespace wd::http {

/// Has the host make the responses with which filters answer. A failure raises.
class HttpResponseGenerator {
public:
    explicit HttpResponseGenerator(qor::IServiceLocator* locator)
        : generator_(qor::GetInterface<IHttpResponseGenerator>(locator)) {}

    qor::objptr_t<IResponseMessage> GenerateHtmlResponse(IRequestMessageHeader& request, std::string_view html) const {
        const auto body = qor::ByteRange::Of(html);
        return qor::Fetch(*generator_, &IHttpResponseGenerator::GenerateResponse, &request, "text/html; charset=utf-8",
                          &body);
    }

    qor::objptr_t<IResponseMessage> GenerateRedirect(IRequestMessageHeader& request, const qor::String& url) const {
        return qor::Fetch(*generator_, &IHttpResponseGenerator::GenerateRedirect, &request, &url);
    }

private:
    qor::objptr_t<IHttpResponseGenerator> generator_;
};

}  // namespace wd::http
