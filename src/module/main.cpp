#include "module/module.h"

// exports.def and exports.map keep every other name inside the library.
#pragma GCC visibility push(default)
extern "C" {

qor::ResultCode qorGetObjectFactory(qor::IServiceLocator* locator, qor::ClassId classId, qor::IObjectFactory** out) {
    return wd::Module.getObjectFactory(locator, classId, out);
}

qor::ResultCode qorCanUnloadModule() {
    return wd::Module.canUnloadModule();
}

uint32_t LastReferenceReleased() {
    return wd::Module.lastReferenceReleased();
}
}
#pragma GCC visibility pop
