#include "fuzz/product.h"
#include "fuzz/target.h"
#include "host/social_networks/analysis_engine.h"

namespace fuzz {
namespace {

using host::Request;
using host::Response;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}

/// Whether `part` is `whole` with some of its bytes left out.
bool IsSubsequence(std::string_view part, std::string_view whole) {
    for (const char byte : whole) {
        if (part.starts_with(byte)) part.remove_prefix(1);
    }
    return part.empty();
}

}  // namespace

/// The input is an address. It is also put into addresses whose fate nothing may change.
void FuzzAddress(Product& product, Input input) {
    const std::string text(input.Rest());
    Request request = Request::Get(text);
    request.SetField("Referer", text);
    for (const char* user : {"webSites", "safeSearch", "keyWords", "personalInfo", "downloads", "socialNetworks"}) {
        product.Send(user, request);
    }

    Require(!IsDelivered(product.Send("webSites", Request::Get("http://casino.example/" + text))));
    Require(!IsDelivered(product.Send("downloads", Request::Get("http://files.example/setup.exe?" + text))));
    Require(
        !IsDelivered(product.Send("personalInfo", Request::Get("http://a.example/" + text + "/12%20elm%20street"))));
}

/// The input is a body in chunks, in which key words and personal data are sought.
void FuzzWords(Product& product, Input input) {
    const auto outcome = [&](const std::vector<std::string>& chunks) {
        const Request request = Request::Post("http://prizes.example/", chunks);
        const bool isBlocked = !IsDelivered(product.Send("personalInfo", request));
        const host::Exchange watched = product.Send("keyWords", request);
        Require(IsDelivered(watched) && watched.request.Body() == request.Body());
        return std::pair(isBlocked, product.Events());
    };
    const std::vector<std::string> chunks = input.Chunks();
    const std::string body = Join(chunks);
    const auto inChunks = outcome(chunks);

    // What is no UTF-8 is judged chunk by chunk, and so are entities.
    if (!IsUtf8(body)) return;
    if (!Contains(body, "&")) Require(inChunks == outcome({body}));
    if (Contains(body, "12 Elm Street")) Require(inChunks.first);
    if (Contains(body, "vodka")) Require(!inChunks.second.empty());
}

/// The input is the events of a social network in chunks, which are posted, and served as the answer.
void FuzzSocialNetwork(Product& product, Input input) {
    // With mia among the participants, eve is the other side even if an earlier event made hers an own account.
    constexpr std::string_view Forbidden = "\npost|network=facebook|page=im|me=mia|to0=eve|to1=mia|body=";
    std::vector<std::string> chunks = input.Chunks();
    const Response response = Response::Of(host::AnalysisEngine::ContentType, chunks);
    chunks.push_back(std::string(Forbidden).append("hello"));
    Request request = Request::Post("http://social.example/", chunks);
    request.SetField("Content-Type", host::AnalysisEngine::ContentType);

    const host::Exchange exchange = product.Send("socialNetworks", request, response);
    Require(IsDelivered(exchange));
    Require(request.Body().starts_with('<') || exchange.request.Body().ends_with(Forbidden));
    for (const auto& [before, after] :
         {std::pair(request.Body(), exchange.request.Body()), std::pair(response.Body(), exchange.response.Body())}) {
        Require(IsSubsequence(after, before));
        Require(std::ranges::count(after, '|') == std::ranges::count(before, '|'));
    }
}

/// The input is a line with a path, one with a Content-Type, and the response's body in chunks.
void FuzzDownload(Product& product, Input input) {
    const Request request = Request::Get("http://files.example/" + std::string(input.TakeLine()));
    const std::string_view type = input.TakeLine();
    const std::vector<std::string> chunks = input.Chunks();
    const std::string body = Join(chunks);
    if (body.empty()) return;

    const auto outcome = [&](const std::vector<std::string>& served) {
        const host::Exchange exchange = product.Send("downloads", request, Response::Of(type, served));
        Require(!IsDelivered(exchange) || exchange.response.Body() == body);
        return exchange.outcome;
    };
    Require(outcome(chunks) == outcome({body}));
    product.Send("webSites", request, Response::Of(type, chunks));
}

}  // namespace fuzz
