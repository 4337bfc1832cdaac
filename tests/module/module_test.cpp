#include "host/scenario/classes.h"
#include "tests/support/scenario_test.h"

namespace wd {
namespace {

using Exports = tests::ScenarioTest;

TEST_F(Exports, EveryClassIdMakesAnObject) {
    Configure("{}");
    for (const auto& [classId, name] : host::KnownClasses) {
        void* made = nullptr;
        EXPECT_EQ(qor::CreateInstanceByClassId(locator, classId, qor::IObject::iid, &made), qor::result::Ok) << name;
        const auto object = qor::objptr_t<qor::IObject>::adopt(static_cast<qor::IObject*>(made));
        EXPECT_EQ(Module.canUnloadModule(), qor::result::False) << name;
    }
}

TEST_F(Exports, OtherIdsAreNotImplemented) {
    for (qor::ClassId classId : {0u, 0xffffffffu}) {
        auto* factory = reinterpret_cast<qor::IObjectFactory*>(this);
        EXPECT_EQ(Module.getObjectFactory(locator, classId, &factory), qor::result::NotImplemented);
        EXPECT_EQ(factory, nullptr);
    }
}

TEST_F(Exports, AFactoryKeepsTheLibraryLoaded) {
    qor::objptr_t<qor::IObjectFactory> factory;
    Module.getObjectFactory(locator, class_id::BrenmarTask, factory.put());
    EXPECT_EQ(Module.lastReferenceReleased(), 0u);
    EXPECT_EQ(Module.lastReferenceReleased(), 1u);
    EXPECT_EQ(Module.canUnloadModule(), qor::result::False);
}

}  // namespace
}  // namespace wd
