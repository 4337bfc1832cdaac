/*
 * Runs the module inside a simulated host, for fuzz targets to send requests through. The
 * constructor configures the scenario and starts the product, Send passes one exchange through the
 * pipeline and keeps the texts it leaves in the transcript, and the destructor requires the module
 * to be idle.
 */
#include "fuzz/product.h"

#include "fuzz/target.h"
#include "host/task/product.h"
#include "module/module.h"

namespace fuzz {
namespace {

// The keys under "users" are the names to pass to Send. The 22 that webSites denies is repeated
// for horror.example and games.example, so the three must change together.
constexpr std::string_view Scenario = R"({
    "start": "2024-03-04 15:00:00",
    "storage": "storage",
    "personalInfoInTraces": true,
    "users": {
        "webSites": {"sid": "S-1-5-21-1-2-3-1001",
                     "webSites": {"blackList": "casino.example", "whiteList": "school.example/*/maths",
                                  "deniedCategories": 22, "webActivity": true}},
        "safeSearch": {"sid": "S-1-5-21-1-2-3-1002", "safeSearch": true},
        "keyWords": {"sid": "S-1-5-21-1-2-3-1003", "keyWords": {"words": ["vodka", "водка", "aa", "r&b", "🍺"]}},
        "personalInfo": {"sid": "S-1-5-21-1-2-3-1004",
                         "personalInfo": {"data": {"home": "12 Elm Street", "name": "Zoë"}}},
        "downloads": {"sid": "S-1-5-21-1-2-3-1005", "downloads": {"blocked": [0, 1]}},
        "socialNetworks": {"sid": "S-1-5-21-1-2-3-1006",
                           "keyWords": {"enabled": false, "words": "vodka"},
                           "personalInfo": {"enabled": false, "data": {"phone": "555-1234"}},
                           "socialNetworks": {"blackList": "eve", "whiteList": "amy", "forbidKeyWords": true,
                                              "forbidPersonalInfo": true}},
        "nobody": {"sid": "S-1-5-21-1-2-3-1007"}},
    "sites": {"horror.example": {"cloud": 22}, "games.example": {"categories": 22},
              "casino.example": {"address": "192.0.2.1"}}})";

}  // namespace

Product::Product() : host(wd::Module) {
    host.tracer.SetLevel(qor::TraceLevel::Detail);
    // Composed traces are dropped here. Level and sink are set before Start, so that they hold for
    // its traces too.
    host.tracer.Divert([](const host::Tracer::Record&) {});
    player_.Configure(host::Field::Parse(Scenario, "examples"));
    qor::CheckResult(host.Get<host::Product>().Start());
}

Product::~Product() {
    // Host and player_ still exist at this point, as members are destroyed after this body.
    host.ReleaseModuleObjects();
    Require(host.IsModuleIdle());
}

host::Exchange Product::Send(std::string_view user, host::Request request, host::Response response) {
    host::Exchange exchange =
        host.Get<host::Pipeline>().Send(host.Get<host::Users>().Named(user), std::move(request), std::move(response));
    // Replaces the texts of the previous Send, so a reference obtained from Events() shows the new
    // ones.
    events_ = host.transcript.TakeTexts();
    return exchange;
}

}  // namespace fuzz
