#pragma once

#include "host/http/pipeline.h"
#include "host/social_networks/analysis_engine.h"

namespace host {

/// The analysis engine, the module's three classes that the task asks the locator for, and a site on which users talk.
/// Steps: "sendMessage", "viewMessage" and "viewProfile".
class SocialNetworks : public Feature {
public:
    static constexpr const char* Site = "http://social.example/";

    explicit SocialNetworks(Host& host);

    /// Posts events to the site, and returns what arrives there.
    std::string Post(const User& user, std::vector<std::string> chunks);

    /// Has the site answer with events, and returns what the browser gets.
    std::string View(const User& user, std::vector<std::string> chunks);

    /// The request that `Post` sends.
    static Request PostRequest(std::vector<std::string> chunks);

    std::vector<std::string_view> StepKinds() const override { return {"sendMessage", "viewMessage", "viewProfile"}; }
    Effect Read(const Field& step) override;

    AnalysisEngine engine;

private:
    Effect ReadSend(const User& user, const Field& step);
    Effect ReadView(const User& user, const Field& step);
    Effect ReadProfile(const User& user, const Field& step);

    /// Sends the request, and tells the transcript what became of the message.
    void Tell(const User& user, std::string_view action, const Request& request, const Response& response);

    Host& host_;
    Pipeline& pipeline_;
};

}  // namespace host
