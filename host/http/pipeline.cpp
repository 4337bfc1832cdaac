/*
 * Simulates the traffic of a user's browser and passes it through the filters that modules
 * register here. A scenario step is read into a request and a response; `Browse` sends them and
 * writes the outcome to the transcript. `Send` first settles whether an encrypted connection is
 * decoded, then runs the request filters and the response filters until one of them ends the
 * exchange. Registrations are kept sorted, and their cookies tell newer from older ones.
 */
#include "host/http/pipeline.h"

#include <charconv>

#include "host/http/block_pages.h"
#include "host/scenario/field.h"

namespace host {
namespace {

using namespace wd::pipeline;

/// Decoded when one filter asks for it; else, when one could not answer, nobody knows whether it should be.
Decoding AskDecoding(const Pipeline::Registrations& filters, Exchange& exchange) {
    // Starts as the answer for when nobody asks, which includes having no filters.
    Decoding decoding = Decoding::DoNotDecode;
    const auto ask = [&](const auto& entry) {
        if (!entry.connectionFilter.present) return false;
        const Decoding asked = AsksDecoding(*entry.connectionFilter.factory, exchange);
        // Remembers a failure but keeps on asking, because a later filter may settle the matter.
        // Failed, then Decode, gives Decode; Failed, then DoNotDecode, stays Failed.
        if (asked != Decoding::DoNotDecode) decoding = asked;
        return asked == Decoding::Decode;
    };
    // Stops at the first filter that wants decoding, so those after it are not asked.
    if (std::ranges::any_of(filters.requests, ask) || std::ranges::any_of(filters.responses, ask)) {
        return Decoding::Decode;
    }
    return decoding;
}

template <class Entries>
void RunFilters(const Entries& entries, Exchange& exchange) {
    for (const auto& entry : entries) {
        // While a control registers again it is there twice; the newer one counts.
        const auto supersedes = [&](const auto& other) {
            // Cookies grow with each registration. If one filter id is there with cookies 3 and 7,
            // the entry with 3 is skipped and the one with 7 runs.
            return other.info.filterId == entry.info.filterId && other.cookie > entry.cookie;
        };
        // Checked before each filter, so the first to end the exchange is the last to run. An
        // answer to the request also keeps the response filters from running.
        if (exchange.outcome != Exchange::Outcome::Delivered) return;
        if (std::ranges::none_of(entries, supersedes)) RunFilter(*entry.factory, exchange);
    }
}

/// A text, or {"hex": "4d5a"} for bytes that JSON cannot hold.
std::string ReadChunk(const Field& field) {
    if (!field.IsObject()) return field.Text();
    const std::string digits = field["hex"].Text();
    // The loop below steps two digits at a time up to the terminating zero, so an odd count would
    // make it step over the end. "4d5a" becomes the two bytes "MZ".
    if (digits.size() % 2 != 0 || digits.find_first_not_of("0123456789abcdefABCDEF") != digits.npos) {
        field["hex"].Fail("must be pairs of hexadecimal digits");
    }
    std::string bytes;
    for (const char* pair = digits.c_str(); *pair; pair += 2) {
        uint8_t byte = 0;
        std::from_chars(pair, pair + 2, byte, 16);
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::vector<std::string> ReadChunks(const Field& body) {
    std::vector<std::string> chunks;
    for (const Field& chunk : body.Items()) chunks.push_back(ReadChunk(chunk));
    return chunks;
}

void ReadFields(const Field& headers, Message& message) {
    for (const Field& field : headers.Members()) message.SetField(field.Name(), field.Text());
}

// When a step has both "get" and "post", "get" wins and the body is not read.
Request ReadRequest(const Field& step) {
    Request request =
        step["get"] ? Request::Get(step["get"].Text()) : Request::Post(step["post"].Text(), ReadChunks(step["body"]));
    request.method = step["method"].Text(request.method);
    if (step["referer"]) request.SetField("Referer", step["referer"].Text());
    if (step["cookie"]) request.SetField("Cookie", step["cookie"].Text());
    // Comes last, so a header written out in the step replaces a value set above, even the
    // computed Content-Length.
    ReadFields(step["headers"], request);
    return request;
}

Response ReadResponse(const Field& field) {
    Response response = Response::Of(field["type"].Text("text/html"),
                                     field["body"] ? ReadChunks(field["body"]) : Response::Page().chunks);
    // Applied over the computed fields, which lets a scenario state a type or length that does not
    // fit the body.
    ReadFields(field["headers"], response);
    return response;
}

/// On one line.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (char character : text) quoted += character == '\n' ? "\\n" : std::string(1, character);
    return quoted + "\"";
}

// Compares what came through with what was put in and tells the differences alone, so an untouched
// exchange is simply "delivered".
std::string DescribeDelivery(const Exchange& exchange, const Request& sent, const Response& served) {
    std::string text = exchange.wasFiltered ? "delivered" : "delivered unseen (encrypted)";
    for (const auto& [name, value] : exchange.request.fields) {
        const std::string* before = sent.FindField(name);
        // The length is left out because it follows from a changed body, which is told separately
        // below.
        if (name != "Content-Length" && (!before || *before != value))
            text += ", sent with " + name + " " + Quoted(value);
    }
    if (exchange.request.Body() != sent.Body()) text += ", sent with body " + Quoted(exchange.request.Body());
    if (exchange.response.Body() != served.Body()) text += ", received as " + Quoted(exchange.response.Body());
    return text;
}

}  // namespace

std::string DescribeOutcome(const Exchange& exchange, const Request& sent, const Response& served) {
    if (exchange.outcome == Exchange::Outcome::Delivered) return DescribeDelivery(exchange, sent, served);
    if (exchange.outcome == Exchange::Outcome::Blocked) return "connection closed";
    if (exchange.outcome == Exchange::Outcome::Refused) return "refused by the host (a filter failed)";
    // Only answered and replaced exchanges get this far. They are told apart by content: first a
    // redirect by its Location, then a block page by its opening text, then anything else.
    if (const std::string* target = exchange.response.FindField("Location")) return "redirect to " + *target;
    if (const auto reason = ReasonOnBlockPage(exchange.response.Body())) return "block page (" + *reason + ")";
    return "answered by a filter";
}

Pipeline::Pipeline(Host& host)
    : host_(host), processes_(host.Get<Processes>()), browser_(host.Get<Catalogue>().GetApplication("browser")) {
    // The pipeline is itself the registry, so filters registered through the locator end up in
    // `registrations_`.
    host.locator.Provide<IFilterRegistry>(*this);
    host.locator.Provide<wd::http::IHttpResponseGenerator>(generator_);
    host.locator.Provide<wd::IUrlFormatter>(formatter_);
}

Exchange Pipeline::Send(uint32_t processId, Request request, Response response) {
    Exchange exchange{processId, std::move(request), std::move(response)};
    const auto filters = registrations_.Get();
    if (exchange.request.url.starts_with("https:")) {
        const Decoding decoding = AskDecoding(*filters, exchange);
        // Nobody could say whether the connection should be decoded, so it is refused before any
        // filter sees the message and the server's response is dropped.
        if (decoding == Decoding::Failed) {
            exchange.outcome = Exchange::Outcome::Refused;
            exchange.response = {.status = 0};
            return exchange;
        }
        // An undecoded connection skips the filters below and stays delivered, with the response
        // as it was given. Once decoded, it is shown to all filters, including those that did not
        // ask for it.
        exchange.wasFiltered = decoding == Decoding::Decode;
    }
    if (exchange.wasFiltered) {
        RunFilters(filters->requests, exchange);
        RunFilters(filters->responses, exchange);
    }
    return exchange;
}

Exchange Pipeline::Send(const User& user, Request request, Response response) {
    auto browser = processes_.Find(user, browser_);
    // Sending can start a process: the user's browser is launched if none is found.
    if (!browser) browser = processes_.Launch(user, browser_);
    return Send(browser->id, std::move(request), std::move(response));
}

Exchange Pipeline::Browse(const User& user, const Request& request, const Response& response) {
    // Added before sending, so that whatever is told during the exchange comes after this line.
    // Its index lets the outcome be appended to it afterwards.
    const size_t line = host_.transcript.Add(user.name, request.method + " " + request.url);
    // Sends copies, as the originals are needed below to see what the filters changed.
    Exchange exchange = Send(user, request, response);
    host_.transcript.Append(line, "  ->  " + DescribeOutcome(exchange, request, response));
    return exchange;
}

Effect Pipeline::Read(const Field& step) {
    if (!step["get"] && !step["post"]) return {};
    // The step is parsed now and sent when the effect runs, so a mistake in it shows while
    // reading. The effect keeps references to the pipeline and the user, which both have to
    // outlive it.
    return [this, &user = host_.Get<Users>().Named(step["user"]), request = ReadRequest(step),
            response = ReadResponse(step["response"])] { Browse(user, request, response); };
}

qor::ResultCode Pipeline::GetRegistrar(IFilterRegistrar** registrar) {
    return Serve([&] { HandOut(*this, registrar); });
}

// Keeps the side sorted by mode and then by value, which is the order in which `RunFilters` goes
// through it. `upper_bound` puts an equal rank after those already there: among values 10, 20 and
// 30 of one mode, a new 20 goes between 20 and 30.
template <class Factory>
qor::ResultCode Pipeline::Register(std::vector<Registration<Factory>> Registrations::*side, Registration<Factory> entry,
                                   uint64_t* cookie) {
    return Serve([&] {
        const auto rank = [](const Registration<Factory>& other) {
            return std::pair(other.info.mode, other.info.value);
        };
        registrations_.Update([&](Registrations& all) {
            (all.*side).insert(std::ranges::upper_bound(all.*side, rank(entry), {}, rank), entry);
        });
        *cookie = entry.cookie;
    });
}

// Removes by cookie, not by filter id, so dropping an old registration leaves a newer one of the
// same filter in place. An unknown cookie removes nothing.
template <class Side>
qor::ResultCode Pipeline::Unregister(Side Registrations::*side, uint64_t cookie) {
    return Serve([&] {
        registrations_.Update([&](Registrations& all) {
            std::erase_if(all.*side, [&](const auto& entry) { return entry.cookie == cookie; });
        });
    });
}

qor::ResultCode Pipeline::RegisterRequestFilterFactory(const FilterRegistrationInfo& info,
                                                       IRequestFilterFactory* factory,
                                                       const ConnectionFilter* connectionFilter, uint64_t* cookie) {
    // Both sides draw from the same counter, so a cookie is not shared between a request filter
    // and a response filter.
    return Register(&Registrations::requests, {++lastCookie_, info, factory, *connectionFilter}, cookie);
}

qor::ResultCode Pipeline::RegisterResponseFilterFactory(const FilterRegistrationInfo& info,
                                                        IResponseFilterFactory* factory,
                                                        const ConnectionFilter* connectionFilter, uint64_t* cookie) {
    // Goes through a `Serve` of its own before the one in `Register`, so the registration of
    // response filters can fail while that of request filters works. The cookie is drawn inside,
    // when the work is really run.
    return responseRegistration.Serve([&] {
        return Register(&Registrations::responses, {++lastCookie_, info, factory, *connectionFilter}, cookie);
    });
}

qor::ResultCode Pipeline::UnregisterRequestFilterFactory(uint64_t cookie) {
    return Unregister(&Registrations::requests, cookie);
}

qor::ResultCode Pipeline::UnregisterResponseFilterFactory(uint64_t cookie) {
    return Unregister(&Registrations::responses, cookie);
}

}  // namespace host
