/*
 * Checks that counting and refusal reach the loaded library's requests of `operator new` and pass
 * over the test program's own.
 */
#include <gtest/gtest.h>

#include "host/core/host.h"
#include "tests/module/posix/module_allocations.h"

namespace tests {
namespace {

TEST(ModuleAllocations, RefusesTheLibrarysRequestsAndNotTheHosts) {
    host::Host host(LoadedModule());
    qor::objptr_t<qor::IObjectFactory> factory;
    {
        const ModuleAllocations refusing(1);
        // A hundred characters outgrow the string's inline buffer, so this makes two requests, and
        // neither may use up the refusal.
        const auto hosts = std::make_unique<std::string>(100, 'x');
        EXPECT_EQ(refusing.Requests(), 0u);
        EXPECT_EQ(host.module.getObjectFactory(&host.locator, wd::class_id::BrenmarTask, factory.put()),
                  qor::result::OutOfMemory);
        EXPECT_EQ(refusing.Requests(), 1u);
        // Only the request that brings the count to 1 is refused; this one brings it to 2 and
        // passes.
        EXPECT_EQ(host.module.getObjectFactory(&host.locator, wd::class_id::BrenmarTask, factory.put()),
                  qor::result::Ok);
        EXPECT_EQ(refusing.Requests(), 2u);
    }
    factory.reset();
    EXPECT_TRUE(host.IsModuleIdle());
}

}  // namespace
}  // namespace tests
