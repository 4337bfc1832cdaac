/*
 * Resolves a key to a resident of the host's or to a shared object of a module class, which is
 * made on first request and cached. The entries are read without a lock; only the cache has one.
 */
#include "host/core/locator.h"

namespace host {

Locator::Locator(const wd::ModuleExports& module) : factories_(module, *this) {
    Provide<qor::IObjectFactoryProvider>(factories_);
}

qor::ResultCode Locator::GetInterface(qor::InterfaceId id, uint32_t instance, qor::IObject** out) {
    *out = nullptr;
    const auto found = entries_.find({id, instance});
    if (found == entries_.end() || found->second.withheld) return qor::result::InterfaceNotSupported;

    if (qor::IObject* resident = found->second.resident) {
        *out = qor::objptr_t<qor::IObject>(resident).detach();  // the caller releases it, as with any host
        return qor::result::Ok;
    }
    // If `create` raises, the caller gets a failing result and `*out` stays null.
    return qor::Boundary(nullptr, [&] { *out = SharedObject(found->first, found->second).detach(); });
}

qor::objptr_t<qor::IObject> Locator::SharedObject(Key key, const Entry& entry) {
    std::unique_lock guard(sharedLock_);
    if (const auto found = shared_.find(key); found != shared_.end()) return found->second;
    guard.unlock();  // the object may ask for others
    const auto object = entry.create();
    const std::lock_guard again(sharedLock_);
    // Two threads may both have created an object here. The first one stored wins and both get it;
    // the other is released after the lock, as `object` outlives `again`.
    return shared_.try_emplace(key, object).first->second;
}

void Locator::ReleaseModuleObjects() {
    // Outlives the guard, so the objects are destroyed with the lock free and may still ask for
    // interfaces.
    decltype(shared_) released;
    const std::lock_guard guard(sharedLock_);
    released.swap(shared_);
}

std::vector<Locator::Key> Locator::Keys() const {
    std::vector<Key> keys;
    for (const auto& [key, entry] : entries_) keys.push_back(key);
    return keys;
}

void Locator::Break(Key key, qor::ResultCode result) {
    // An unknown key raises `std::out_of_range`; an entry for a module class has no `failable` and
    // is left unchanged.
    if (Failable* service = entries_.at(key).failable) service->FailWith(result);
}

qor::ResultCode Locator::FactoryProvider::GetObjectFactory(qor::ClassId classId, qor::IObjectFactory** out) {
    return Serve([&] {
        // The host's own classes come first, so one with the same id hides the module's.
        const auto own = hostClasses.find(classId);
        if (own == hostClasses.end()) return module.getObjectFactory(&locator, classId, out);
        HandOut(own->second, out);
        return qor::result::Ok;
    });
}

}  // namespace host
