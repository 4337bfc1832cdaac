#pragma once

#include "tests/module/posix/module_allocations.h"
#include "tests/support/scenario_test.h"

namespace tests {

/// The product as a user runs it: the reference host, with the library loaded apart, so that each keeps its own copy
/// of what the platform layer holds. A zone that the host selects must reach the library all the same.
class ShippedLibrary : public ScenarioTest {
protected:
    ShippedLibrary() : ScenarioTest(LoadedModule()) {}

    void SetUp() override {
        if (platform::SelectTimeZone("Europe/Berlin") != platform::error::None) GTEST_SKIP() << "zones cannot move";
    }
};

}  // namespace tests
