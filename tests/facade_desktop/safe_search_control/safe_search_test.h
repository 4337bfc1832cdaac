/*
 * Lets a test state a rule base as a short list of items and send requests as one of two users.
 * StartWith has to come first: it stores the rules before the product starts, then logs both users
 * on. After that, Outcome and Get describe what became of a request.
 */
#pragma once

#include "api/safe_search.h"
#include "host/storage/data_storage.h"
#include "tests/support/scenario_test.h"

namespace wd::safe_search_control {

struct Item {
    std::string actionId, mask, rule;
};

/// An empty text leaves its node out.
inline std::string RuleBaseOf(std::initializer_list<Item> items) {
    // The content goes in unescaped, so a rule that holds < must be given with &lt; instead. An
    // empty list leaves nothing but the Storage element.
    const auto node = [](const std::string& name, const std::string& content) {
        return content.empty() ? "" : "<Node name='" + name + "'>" + content + "</Node>";
    };
    std::string nodes;
    for (const auto& [actionId, mask, rule] : items) {
        nodes += node("Item", node("ActionId", actionId) + node("Mask", mask) + node("Rule", rule));
    }
    return "<Storage>" + node("SafeSearch", node("Items", nodes)) + "</Storage>";
}

/// Safe search is on for mia, and off for dad.
class SafeSearch : public tests::ScenarioTest {
protected:
    void StartWith(std::initializer_list<Item> rules) {
        storage.SetItem(RuleBaseName, RuleBaseOf(rules));
        Start(R"({"users": {"mia": {"sid": "S-1-5-21-1-2-3-1001", "safeSearch": true},
                            "dad": {"sid": "S-1-5-21-1-2-3-1000"}}})");
        Play(R"([{"logOn": "mia"}, {"logOn": "dad"}])");
    }

    std::string Outcome(std::string_view user, const host::Request& request) {
        return DescribeOutcome(pipeline.Send(User(user), request), request, host::Response::Page());
    }

    std::string Get(std::string_view user, std::string url) {
        return Outcome(user, host::Request::Get(std::move(url)));
    }

    host::DataStorage& storage = host.Get<host::DataStorage>();
};

}  // namespace wd::safe_search_control
