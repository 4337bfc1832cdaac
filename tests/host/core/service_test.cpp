#include <gmock/gmock.h>

#include "host/core/host.h"
#include "module/module.h"
#include "qor/objptr.h"
#include "qor/services.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using testing::UnorderedElementsAre;

/// A module that keeps a service, or gives one back twice, leaves a host that is not idle, and the fault names it.
TEST(References, AHostSeesEachReferenceThatIsLostOrDoubled) {
    Host host(wd::Module);
    EXPECT_TRUE(host.IsModuleIdle());

    auto tracer = qor::GetInterface<qor::ITracer>(&host.locator);
    auto locator = qor::objptr_t<qor::IServiceLocator>(&host.locator);
    void* block = host.allocator.Allocate(8);
    EXPECT_FALSE(host.IsModuleIdle());
    EXPECT_THAT(ReferenceFaults(), UnorderedElementsAre(HasSubstr("host::Tracer is held 1 times"),
                                                        HasSubstr("host::Locator is held 1 times")));
    EXPECT_THAT(host.IdleFaults(),
                UnorderedElementsAre("1 blocks of memory are held", StartsWith("host::Tracer is held 1 times"),
                                     StartsWith("host::Locator is held 1 times")));
    tracer.reset();
    locator.reset();
    host.allocator.Free(block);
    EXPECT_TRUE(host.IsModuleIdle());

    qor::IAllocator* allocator = qor::GetInterface<qor::IAllocator>(&host.locator).detach();
    allocator->Release();
    allocator->Release();  // a counted service would be gone, and this reached freed memory
    allocator->AddRef();   // a lost reference later does not make up for it
    EXPECT_THAT(ReferenceFaults(), ElementsAre(HasSubstr("host::Allocator was released more often")));
    EXPECT_FALSE(host.IsModuleIdle());
}

/// An object of the host's that lies on the stack for one call must not be held beyond it.
TEST(References, AnObjectDestroyedWhileHeldIsToldUntilTheNextHost) {
    {
        Host host(wd::Module);
        {
            Allocator gone;
            static_cast<void>(qor::objptr_t<qor::IAllocator>(&gone).detach());
        }
        EXPECT_THAT(ReferenceFaults(), ElementsAre(StartsWith("host::Allocator was destroyed while held 1 times")));
        EXPECT_FALSE(host.IsModuleIdle());
    }
    EXPECT_THAT(ReferenceFaults(), testing::Not(IsEmpty()));
    const Host next(wd::Module);
    EXPECT_THAT(ReferenceFaults(), IsEmpty());
}

}  // namespace
}  // namespace host
