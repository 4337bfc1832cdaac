#include <fstream>
#include <sstream>
#include <thread>

#include "host/social_networks/analysis_engine.h"
#include "host/storage/data_storage.h"
#include "tests/module/family.h"
#include "tests/support/scenario_test.h"

namespace wd {
namespace {

using host::Request;
using Load = tests::ScenarioTest;

std::string ReadExample(const std::string& name) {
    return (std::ostringstream() << std::ifstream("examples/storage/" + name).rdbuf()).str();
}

TEST_F(Load, ABlackListedSiteNeverGetsThroughWhileTheTaskRuns) {
    Start(tests::EveryControl);
    host.transcript.Mute();
    const host::User &mia = User("mia"), &ben = User("ben");
    auto& processes = host.Get<host::Processes>();
    auto& storage = host.Get<host::DataStorage>();
    host::Application& kart = host.Get<host::Catalogue>().GetApplication("kart");
    sessions.LogOn(mia);

    // With ben the users whose traffic is decoded change, so that every filter registers again.
    std::array settings = {product.Settings(), product.Settings()};
    settings[1].users[1].settings = settings[1].users[0].settings;
    const auto task = qor::query_interface_cast<parental_control::ITaskSettings>(product.Task());
    const host::DataStorage::Changes databases = {{"ssearch.xms", ReadExample("ssearch.xms")},
                                                  {"pegi0001.xms", ReadExample("pegi0001.xms")}};

    Request message =
        Request::Post("http://social.example/", {"post|network=facebook|page=im|me=mia|to0=amy|body=Hi\n"});
    message.SetField("Content-Type", host::AnalysisEngine::ContentType);

    std::atomic<uint32_t> era = 0;  // even while the task runs
    std::atomic<uint32_t> blocked = 0;
    const auto browse = [&] {
        const uint32_t before = era;
        const auto outcome = pipeline.Send(mia, Request::Get("https://casino.example/")).outcome;
        if (before % 2 == 0 && era == before) {
            EXPECT_NE(outcome, host::Exchange::Outcome::Delivered);
            ++blocked;
        }
        pipeline.Send(mia, Request::Get("http://www.bing.com/search?q=owls"));
        pipeline.Send(mia, Request::Get("http://horror.example/"));
        pipeline.Send(mia, message);
        pipeline.Send(ben, Request::Post("http://prizes.example/", {"vodka to 12 Elm ", "Street"}));
        processes.Quit(*processes.Launch(mia, kart));
    };

    std::vector<std::jthread> threads;
    const auto repeat = [&](auto action) {
        threads.emplace_back([action](std::stop_token stop) {
            for (uint32_t round = 0; !stop.stop_requested(); ++round) {
                action(round);
                std::this_thread::sleep_for(std::chrono::microseconds(200));  // locks are not fair
            }
        });
    };
    for (int i = 0; i < 8; ++i) repeat([&](uint32_t) { browse(); });
    repeat([&](uint32_t round) { EXPECT_EQ(task->SetSettings(settings[round % 2]), qor::result::Ok); });
    repeat([&](uint32_t) { storage.Update(databases); });
    repeat([&](uint32_t) { host.clock.Advance(std::chrono::seconds(3)); });
    repeat([&](uint32_t) { sessions.LogOff(sessions.LogOn(ben)); });

    for (uint32_t round = 0; round < 20; ++round) {
        for (const uint32_t enough = blocked + 20; blocked < enough;) std::this_thread::yield();
        EXPECT_EQ(product.SetSettings(settings[round % 2]), qor::result::Ok);
        ++era;
        EXPECT_EQ(product.Stop(), qor::result::Ok);
        EXPECT_EQ(product.Start(), qor::result::Ok);
        ++era;
    }
    for (std::jthread& thread : threads) thread.request_stop();
}

}  // namespace
}  // namespace wd
