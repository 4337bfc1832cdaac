#include "host/social_networks/social_networks.h"

#include "api/social_network_control/facade.h"
#include "host/scenario/field.h"

namespace host {
namespace {

/// Nothing for an absent field.
std::string Property(const std::string& name, const Field& field) {
    if (!field) return {};
    if (field.Text().find_first_of("|\n") != std::string::npos) field.Fail("may have neither a line break nor a |");
    return "|" + name + "=" + field.Text();
}

std::string Person(const std::string& role, const Field& person) {
    if (!person.IsObject()) return Property(role, person);
    std::string properties = Property(role, person["id"]);
    for (const char* name : {"nickname", "name", "url", "email"})
        properties += Property(role + "." + name, person[name]);
    return properties;
}

std::string NameOf(const Field& person) {
    if (!person.IsObject()) return person.Text();
    for (const char* name : {"id", "email", "url", "name", "nickname"}) {
        if (person[name]) return person[name].Text();
    }
    person.Fail("describes nobody");
}

std::string Network(const Field& step) {
    const bool isTwitter = step["network"] && step["network"].Choice({"facebook", "twitter"}) == 1;
    return isTwitter ? "|network=twitter" : "|network=facebook";
}

std::string MessageProperties(const User& user, const Field& step, const Field& text) {
    return Network(step) + "|page=im|me=" + user.name + Property("chain", step["chain"]) +
           Property("subject", step["subject"]) + Property("body", text);
}

std::string Conversation(const Field& step) {
    return step["chain"] ? " in " + step["chain"].Text() : "";
}

Response Answer(std::vector<std::string> chunks) {
    return Response::Of(AnalysisEngine::ContentType, std::move(chunks));
}

}  // namespace

SocialNetworks::SocialNetworks(Host& host) : host_(host), pipeline_(host.Get<Pipeline>()) {
    using namespace wd::social_network_control;
    host.locator.Provide<wd::sna_engine::IAnalysisEngine>(engine);
    host.locator.ProvideModuleClass<service::ISocialNetworkControlServiceFactory>(
        wd::class_id::SocialNetworkServiceFactory);
    host.locator.ProvideModuleClass<ISocialNetworkControlFactory>(wd::class_id::SocialNetworkControlFactory);
    host.locator.ProvideModuleClass<IFilterFactoryProvider>(wd::class_id::SocialNetworkFilterFactory);
}

Request SocialNetworks::PostRequest(std::vector<std::string> chunks) {
    Request request = Request::Post(Site, std::move(chunks));
    request.SetField("Content-Type", AnalysisEngine::ContentType);
    return request;
}

std::string SocialNetworks::Post(const User& user, std::vector<std::string> chunks) {
    return pipeline_.Send(user, PostRequest(std::move(chunks))).request.Body();
}

std::string SocialNetworks::View(const User& user, std::vector<std::string> chunks) {
    return pipeline_.Send(user, Request::Get(Site), Answer(std::move(chunks))).response.Body();
}

Effect SocialNetworks::Read(const Field& step) {
    const auto read = step["sendMessage"]   ? &SocialNetworks::ReadSend
                      : step["viewMessage"] ? &SocialNetworks::ReadView
                      : step["viewProfile"] ? &SocialNetworks::ReadProfile
                                            : nullptr;
    return read ? (this->*read)(host_.Get<Users>().Named(step["user"]), step) : Effect();
}

Effect SocialNetworks::ReadSend(const User& user, const Field& step) {
    std::string event = "post" + MessageProperties(user, step, step["sendMessage"]);
    std::string action = "sends \"" + step["sendMessage"].Text() + "\"";
    for (size_t index = 0; const Field& person : step["to"].Items()) {
        action += (index == 0 ? " to " : ", ") + NameOf(person);
        event += Person("to" + std::to_string(index++), person);
    }
    return [this, &user, action = action + Conversation(step), event] {
        Tell(user, action, PostRequest({event}), Response::Page());
    };
}

Effect SocialNetworks::ReadView(const User& user, const Field& step) {
    const std::string event =
        "view|direction=in" + MessageProperties(user, step, step["viewMessage"]) + Person("from", step["from"]);
    std::string action = "reads \"" + step["viewMessage"].Text() + "\"";
    if (step["from"]) action += " from " + NameOf(step["from"]);
    return [this, &user, action = action + Conversation(step), event] {
        Tell(user, action, Request::Get(Site), Answer({event}));
    };
}

void SocialNetworks::Tell(const User& user, std::string_view action, const Request& request, const Response& response) {
    const size_t line = host_.transcript.Add(user.name, action);
    const Exchange exchange = pipeline_.Send(user, request, response);
    const bool isEmptied = exchange.outcome == Exchange::Outcome::Delivered &&
                           (exchange.request.Body() != request.Body() || exchange.response.Body() != response.Body());
    host_.transcript.Append(line, "  ->  " + (isEmptied ? "emptied" : DescribeOutcome(exchange, request, response)));
}

Effect SocialNetworks::ReadProfile(const User& user, const Field& step) {
    const std::string action = "looks at the profile of " + NameOf(step["viewProfile"]);
    const std::string event = "view" + Network(step) + "|page=profile" + Person("owner", step["viewProfile"]);
    return [this, &user, action, event] {
        host_.transcript.Add(user.name, action);
        View(user, {event});
    };
}

}  // namespace host
