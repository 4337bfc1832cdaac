#include <gmock/gmock.h>

#include "host/core/allocator.h"
#include "tests/module/posix/module_allocations.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

/// An object of the host's that lies on the stack for one call of the module's.
struct Call : Scoped<qor::IRunnable> {
    void Run() override {}
};

/// What the module does with an object of the host's before the object goes.
enum class Use { GivesBack, Keeps, GivesBackTwice };

/// Makes an `Object`, which the module uses as `use` says, and lets it go with no memory to spare: so it goes while
/// the stack unwinds from an allocation that failed.
template <class Object>
void GoWithoutMemory(Use use) {
    std::optional<Object> object(std::in_place);
    qor::IObject& identity = *object->Identity();
    identity.AddRef();
    if (use != Use::Keeps) identity.Release();
    if (use == Use::GivesBackTwice) identity.Release();
    const tests::NoMemory none;
    object.reset();
}

/// No object of the host's asks for memory as it goes, not even one that has a fault to tell: a destructor that
/// cannot have it would end the host.
TEST(References, AnObjectOfTheHostsGoesWithoutAskingForMemory) {
    const struct {
        Use use;
        const char* fault;
    } cases[] = {
        {Use::GivesBack, nullptr},
        {Use::Keeps, "was destroyed while held 1 times"},
        {Use::GivesBackTwice, "was released more often than it was referenced, and was destroyed while held -1"}};
    for (const auto& [use, fault] : cases) {
        SCOPED_TRACE(fault ? fault : "given back");
        ForgetDestroyedResidents();
        GoWithoutMemory<Allocator>(use);
        GoWithoutMemory<Call>(use);
        if (fault) {
            EXPECT_THAT(ReferenceFaults(), ElementsAre(StartsWith(std::string("host::Allocator ") + fault),
                                                       HasSubstr(std::string("Call ") + fault)));
        } else {
            EXPECT_THAT(ReferenceFaults(), IsEmpty());
        }
    }
    ForgetDestroyedResidents();
}

}  // namespace
}  // namespace host
