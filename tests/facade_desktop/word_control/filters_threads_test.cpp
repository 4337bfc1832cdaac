#include <thread>

#include "tests/facade_desktop/word_control/word_controls_test.h"

namespace tests {
namespace {

using WordFiltersThreads = WordControlsTest;

TEST_F(WordFiltersThreads, NothingSlipsThroughWhileTheSettingsChange) {
    controls.OnStart(settings);
    Post({});  // launches the browser
    host.transcript.Mute();

    std::vector<std::jthread> senders(4);
    for (std::jthread& sender : senders) {
        sender = std::jthread([&] {
            for (int i = 0; i < 100; ++i) EXPECT_THAT(Post({"poker M", "üller"}), testing::StartsWith("block page"));
        });
    }
    for (size_t length = 1; length <= 50; ++length) {
        settings.users.front().settings.personalInfo.back().keyWord = std::u16string(length, u'x');
        controls.OnSettings(settings);
    }
}

}  // namespace
}  // namespace tests
