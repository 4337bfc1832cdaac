#pragma once

#include <string>
#include <vector>

#include "api/http/pipeline.h"
#include "host/core/service.h"

namespace host {

/// What requests and responses have in common.
struct Message {
    /// Null when absent. Names ignore case.
    const std::string* FindField(std::string_view name) const;
    void SetField(std::string_view name, std::string_view value);

    /// All chunks together.
    std::string Body() const;

    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::string> chunks;
};

struct Request : Message {
    static Request Get(std::string url);
    static Request Post(std::string url, std::vector<std::string> chunks);

    std::string method;
    std::string url;
};

struct Response : Message {
    /// With its Content-Type and Content-Length.
    static Response Of(std::string_view contentType, std::vector<std::string> chunks);

    /// An innocent page.
    static Response Page() { return Of("text/html", {"<html><body>Hello</body></html>"}); }

    uint32_t status = 200;
};

/// The responses with which filters answer.
class ResponseGenerator : public Service<wd::http::IHttpResponseGenerator> {
public:
    using RequestHeader = wd::http::IRequestMessageHeader;
    using Generated = wd::http::IResponseMessage;

    qor::ResultCode GenerateResponse(RequestHeader* request, const char* contentType, const qor::ByteRange* body,
                                     Generated** out) override;

    /// Refuses an address with a line break, which could add fields of its own.
    qor::ResultCode GenerateRedirect(RequestHeader* request, const qor::String* url, Generated** out) override;
    qor::ResultCode GenerateResource(RequestHeader* request, const char* contentType, uint32_t flags,
                                     const qor::ByteRange* body, Generated** out) override;

    static const Response& Contents(Generated& generated);
};

}  // namespace host
