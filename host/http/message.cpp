/*
 * Holds the messages that travel through the pipeline and generates the responses that filters
 * hand back. The generator wraps a finished `Response` in an object for the filter, and `Contents`
 * later takes it out again when the filter's order is carried out.
 */
#include "host/http/message.h"

#include <numeric>

#include "qor/text/ascii.h"

namespace host {
namespace {

struct GeneratedResponse : qor::SimpleObjectBase<wd::http::IResponseMessage> {
    explicit GeneratedResponse(Response response) : response(std::move(response)) {}

    const Response response;
};

// Gives the first field of that name. As a template it serves both the constant search and the one
// that changes the value.
template <class Fields>
auto FindByName(Fields& fields, std::string_view name) {
    return std::ranges::find_if(fields, [&](auto& field) { return qor::text::EqualsIgnoreCase(field.first, name); });
}

}  // namespace

const std::string* Message::FindField(std::string_view name) const {
    const auto found = FindByName(fields, name);
    return found != fields.end() ? &found->second : nullptr;
}

// Replaces a value in place, keeping the field's position and spelling: setting "cookie" where
// "Cookie" exists changes that entry and adds none.
void Message::SetField(std::string_view name, std::string_view value) {
    const auto found = FindByName(fields, name);
    if (found != fields.end()) {
        found->second = value;
    } else {
        fields.emplace_back(name, value);
    }
}

std::string Message::Body() const {
    return std::accumulate(chunks.begin(), chunks.end(), std::string());
}

Request Request::Get(std::string url) {
    return {{}, "GET", std::move(url)};
}

Request Request::Post(std::string url, std::vector<std::string> chunks) {
    Request request{{.chunks = std::move(chunks)}, "POST", std::move(url)};
    // Counted over all chunks, so "ab" and "cde" give 5.
    request.SetField("Content-Length", std::to_string(request.Body().size()));
    return request;
}

Response Response::Of(std::string_view contentType, std::vector<std::string> chunks) {
    Response response{{.chunks = std::move(chunks)}};
    response.SetField("Content-Type", contentType);
    response.SetField("Content-Length", std::to_string(response.Body().size()));
    return response;
}

qor::ResultCode ResponseGenerator::GenerateResponse(RequestHeader*, const char* contentType, const qor::ByteRange* body,
                                                    Generated** out) {
    return Serve(
        [&] { *out = Make<GeneratedResponse>(Response::Of(contentType, {std::string(body->text())})).detach(); });
}

qor::ResultCode ResponseGenerator::GenerateRedirect(RequestHeader*, const qor::String* url, Generated** out) {
    if (url->view().find_first_of("\r\n") != url->npos) return qor::result::InvalidArgument;
    return Serve([&] {
        // Has neither a body nor a Content-Type; the Location field is what marks it as a redirect
        // later on.
        Response redirect{.status = 302};
        redirect.SetField("Location", *url);
        *out = Make<GeneratedResponse>(std::move(redirect)).detach();
    });
}

qor::ResultCode ResponseGenerator::GenerateResource(RequestHeader* request, const char* contentType, uint32_t,
                                                    const qor::ByteRange* body, Generated** out) {
    return GenerateResponse(request, contentType, body, out);
}

// Takes objects made by this generator alone, since the cast is unchecked. The reference lasts as
// long as `generated` does.
const Response& ResponseGenerator::Contents(Generated& generated) {
    return static_cast<GeneratedResponse&>(generated).response;
}

}  // namespace host
