#include <optional>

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

/// The first property `name` of an event's line, as the engine reads it: from "|name=" up to the next "|".
std::optional<std::string_view> Property(std::string_view line, std::string_view name) {
    for (size_t bar = line.find('|'); bar != line.npos;) {
        const size_t end = std::min(line.find('|', bar + 1), line.size());
        const std::string_view field = line.substr(bar + 1, end - bar - 1);
        if (const size_t equals = field.find('='); equals != field.npos && field.substr(0, equals) == name) {
            return field.substr(equals + 1);
        }
        bar = end < line.size() ? end : line.npos;
    }
    return std::nullopt;
}

/// Whether the line is an event that the module cannot read: one without its network or its kind of page, or the view
/// of a profile without its owner. A network that the module does not know is no reason.
bool IsUnreadableEvent(std::string_view line) {
    if (!line.starts_with("list|") && !line.starts_with("view|") && !line.starts_with("post|")) return false;
    const std::optional<std::string_view> page = Property(line, "page");
    if (!Property(line, "network") || !page) return true;
    return line.starts_with("view|") && page == "profile" && Property(line, "owner").value_or("").empty();
}

bool HasUnreadableEvent(std::string_view text) {
    for (size_t begin = 0; begin < text.size();) {
        const size_t end = std::min(text.find('\n', begin), text.size());
        if (IsUnreadableEvent(text.substr(begin, end - begin))) return true;
        begin = end + 1;
    }
    return false;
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

/// The input is the events of a social network in chunks, which are posted, and served as the answer. Only a user
/// whom social-network control covers may have them refused, and only for an event that the module cannot read.
void FuzzSocialNetwork(Product& product, Input input) {
    // With mia among the participants, eve is the other side even if an earlier event made hers an own account.
    constexpr std::string_view Forbidden = "\npost|network=facebook|page=im|me=mia|to0=eve|to1=mia|body=";
    std::vector<std::string> chunks = input.Chunks();
    const Response response = Response::Of(host::AnalysisEngine::ContentType, chunks);
    chunks.push_back(std::string(Forbidden).append("hello"));
    Request request = Request::Post("http://social.example/", chunks);
    request.SetField("Content-Type", host::AnalysisEngine::ContentType);

    const host::Exchange passed = product.Send("nobody", request, response);
    Require(IsDelivered(passed) && passed.request.Body() == request.Body() &&
            passed.response.Body() == response.Body());

    const host::Exchange exchange = product.Send("socialNetworks", request, response);
    if (!IsDelivered(exchange)) {
        Require(exchange.outcome == host::Exchange::Outcome::Refused && !request.Body().starts_with('<') &&
                HasUnreadableEvent(request.Body()));
        return;
    }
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
