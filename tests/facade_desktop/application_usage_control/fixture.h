#pragma once

#include "host/applications/application_control.h"
#include "host/task/records.h"
#include "tests/support/scenario_test.h"

namespace tests {

/// Mia and her brother Tom, on Monday 2024-01-08. The game "kart" is rated 12, for content category 3, and the game
/// "shooter" 18.
class ApplicationsTest : public ScenarioTest {
protected:
    /// Both children get `rules`; Mia logs on.
    void Begin(const std::string& rules, const std::string& fields = R"("start": "2024-01-08 09:59:00")") {
        Start("{" + fields + R"(, "storage": "storage", "settings": {"ratingSystem": "PEGI"},
            "categories": {"race": {"in": "games", "id": "10000000000000000000000000000001"},
                           "war": {"in": "games", "id": "10000000000000000000000000000002"}, "chat": {"in": "messengers"}},
            "applications": {"kart": {"category": "race"}, "shooter": {"category": "war"}, "talk": {"category": "chat"}},
            "users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "applications": )" +
              rules + R"(},
                      "tom": {"sid": "S-1-5-21-1-2-3-1002", "applications": )" +
              rules + "}}}");
        Play(R"({"logOn": "mia"})");
    }

    /// A step of Mia's. The transcript's lines of the step itself are left out.
    Lines Do(const std::string& at, const std::string& verb, const std::string& application) {
        Lines lines = Until(at);
        const Lines caused = Play(R"({"user": "mia", ")" + verb + R"(": ")" + application + "\"}");
        lines.insert(lines.end(), caused.begin() + 1, caused.end());
        return lines;
    }

    Lines Launch(const std::string& at, const std::string& application = "chess") {
        return Do(at, "launch", application);
    }
    Lines Quit(const std::string& at, const std::string& application = "chess") { return Do(at, "quit", application); }
    Lines Until(const std::string& at) { return Play(R"({"at": ")" + at + "\"}"); }

    Lines ChangeRules(const std::string& rules) {
        return Play(R"({"change": {"users": {"mia": {"applications": )" + rules + "}}}}");
    }

    host::Application& App(std::string_view name) { return host.Get<host::Catalogue>().GetApplication(name); }
    qor::objptr_t<host::Process> Running(std::string_view name = "chess") {
        return processes.Find(User("mia"), App(name));
    }

    /// Stops the product, and adds up what it has stored for Mia.
    uint32_t StoredSeconds() {
        EXPECT_EQ(product.Stop(), qor::result::Ok);
        uint32_t seconds = 0;
        for (const auto& user : host.Get<host::Records>().StoredContext().applicationControlContext) {
            for (const auto& application : user.applications)
                seconds += user.userSid == User("mia").id ? application.usedTime : 0;
        }
        return seconds;
    }

    /// Breaks `service` whenever the module traces `cue`, until it has traced the failure. No trace is kept.
    void FailAfterTrace(host::Failable& service, const std::string& cue) {
        host.tracer.SetLevel(qor::TraceLevel::Progress);
        host.tracer.Divert([&service, cue](const host::Tracer::Record& record) {
            if (record.text.find(cue) != record.text.npos) service.FailWith(qor::result::AccessDenied);
            if (record.level == qor::TraceLevel::Error) service.FailWith(qor::result::Ok);
        });
    }

    static inline const std::string Limit900 = R"({"limits": {"chess": {"dayLimit": 900}}})";

    host::Processes& processes = host.Get<host::Processes>();
    host::ProcessEvents& events = host.Get<host::ProcessEvents>();
    host::ApplicationControl& control = host.Get<host::ApplicationControl>();
};

}  // namespace tests
