/*
 * Wires the core services into the locator, owns the features, and takes both down in an order
 * that lets later parts still use earlier ones.
 */
#include "host/core/host.h"

namespace host {

Host::Host(const wd::ModuleExports& module) : module(module) {
    ForgetDestroyedResidents();  // what an earlier host left was told while it was still there
    locator.Provide<qor::IAllocator>(allocator);
    locator.Provide<qor::ITracer>(tracer);
    locator.Provide<qor::ITimer>(clock.timer);
    locator.Provide<wd::time_control::IDateTimeProvider>(clock);
    locator.Provide<wd::time_control::ITimeCorrectorProvider>(clock.corrector);
}

Host::~Host() {
    ReleaseModuleObjects();
    while (!features_.empty()) features_.pop_back();
}

void Host::ReleaseModuleObjects() {
    // Posted actions run while features and shared objects are still in place. The timer is
    // cleared last, so that whatever the steps before it schedule is dropped too.
    clock.RunPosted();
    for (auto feature = features_.rbegin(); feature != features_.rend(); ++feature) (*feature)->ReleaseModuleObjects();
    locator.ReleaseModuleObjects();
    clock.timer.Clear();
}

std::vector<std::string> Host::IdleFaults() const {
    std::vector<std::string> faults;
    if (module.canUnloadModule() != qor::result::Ok) faults.emplace_back("objects of the library live on");
    if (const size_t blocks = allocator.BlocksHeld())
        faults.push_back(std::to_string(blocks) + " blocks of memory are held");
    for (std::string& fault : ReferenceFaults()) faults.push_back(std::move(fault));
    return faults;
}

Feature* Host::Find(std::type_index type) const {
    for (const auto& owned : features_) {
        Feature& feature = *owned;
        // Compares the exact class: a feature derived from the one asked for is not found, and
        // `Get` would then make another.
        if (type == typeid(feature)) return &feature;
    }
    return nullptr;
}

}  // namespace host
