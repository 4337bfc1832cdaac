#include "module/module.h"

#include <algorithm>
#include <atomic>

#include "qor/object.h"
#include "services/key_word_control/session_factory.h"

namespace wd {
namespace {

struct ServedClass {
    qor::ClassId id;
    qor::ResultCode (*getFactory)(qor::IServiceLocator*, qor::IObjectFactory**);
};

constexpr std::initializer_list<ServedClass> ClassTable = {
    {class_id::KeyWordSessionFactory, services::key_word_control::GetSessionFactoryObjectFactory},
};

qor::ResultCode GetObjectFactory(qor::IServiceLocator* locator, qor::ClassId classId, qor::IObjectFactory** out) {
    if (!out) return qor::result::InvalidArgument;
    *out = nullptr;
    const auto served = std::ranges::find(ClassTable, classId, &ServedClass::id);
    return served != std::end(ClassTable) ? served->getFactory(locator, out) : qor::result::NotImplemented;
}

qor::ResultCode CanUnloadModule() {
    return qor::CanUnloadModule() ? qor::result::Ok : qor::result::False;
}

uint32_t LastReferenceReleased() {
    static std::atomic<uint32_t> released = 0;
    return released.exchange(1);
}

}  // namespace

constinit const ModuleExports Module = {GetObjectFactory, CanUnloadModule, LastReferenceReleased};

}  // namespace wd
