#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "fuzz/target.h"

namespace fuzz {
namespace {

std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    for (const auto& [name, make] : Targets()) names.push_back(name);
    return names;
}

using Corpus = testing::TestWithParam<std::string>;

TEST_P(Corpus, KeepsEveryProperty) {
    const Target target = Targets().at(GetParam())();
    for (const auto& file : std::filesystem::directory_iterator("fuzz/corpus/" + GetParam())) {
        std::cout << file.path() << std::endl;  // a broken property aborts
        const std::string bytes = (std::ostringstream() << std::ifstream(file.path(), std::ios::binary).rdbuf()).str();
        target(Input(bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Corpus, testing::ValuesIn(TargetNames()), [](const auto& test) { return test.param; });

}  // namespace
}  // namespace fuzz
