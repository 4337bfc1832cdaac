#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "api/module.h"
#include "host/core/service.h"

namespace host {

/// Answers an interface id and an instance with a service of the host's, or with one of the module's own classes.
/// It is filled before other threads run.
class Locator : public Resident<qor::IServiceLocator> {
public:
    struct Key {
        qor::InterfaceId id;
        uint32_t instance = 0;

        auto operator<=>(const Key&) const = default;
    };

    explicit Locator(const wd::ModuleExports& module);

    qor::ResultCode GetInterface(qor::InterfaceId id, uint32_t instance, qor::IObject** out) override;

    /// Replaces what was provided for that key before.
    template <class Interface, class Implementation>
    void Provide(Implementation& service, uint32_t instance = 0) {
        entries_[{Interface::iid, instance}] = {.resident = static_cast<Interface*>(&service), .failable = &service};
    }

    /// Answers with one shared object of the module's class, made when first asked for and handed to `prepare`.
    template <class Interface>
    void ProvideModuleClass(qor::ClassId classId, uint32_t instance = 0, std::function<void(Interface&)> prepare = {}) {
        entries_[{Interface::iid, instance}] = {.create = [=, this] {
            const auto object = Create<Interface>(classId);
            if (prepare) prepare(*object);
            return qor::objptr_t<qor::IObject>(object);
        }};
    }

    /// Serves a class of the host's own, whose every instance is `object`.
    void ProvideHostClass(qor::ClassId classId, qor::IObject& object) {
        factories_.hostClasses[classId].object = &object;
    }

    /// A new object of one of the module's classes. Raises when it cannot be made.
    template <class Interface>
    qor::objptr_t<Interface> Create(qor::ClassId classId) {
        return qor::CreateInstanceByClassId<Interface>(this, classId);
    }

    /// Lets go of the shared objects of the module's.
    void ReleaseModuleObjects();

    std::vector<Key> Keys() const;

    /// Pretends not to have a service.
    void Withhold(Key key, bool withheld = true) { entries_.at(key).withheld = withheld; }

    /// Has every call of a service of the host's answer `result`.
    void Break(Key key, qor::ResultCode result);

private:
    struct Entry {
        qor::IObject* resident = nullptr;
        Failable* failable = nullptr;
        std::function<qor::objptr_t<qor::IObject>()> create;
        bool withheld = false;
    };

    struct HostClass : Resident<qor::IObjectFactory> {
        qor::ResultCode CreateInstance(qor::IServiceLocator*, qor::InterfaceId id, void** out) override {
            return object->QueryInterface(id, out);
        }

        qor::IObject* object = nullptr;
    };

    struct FactoryProvider : Service<qor::IObjectFactoryProvider> {
        FactoryProvider(const wd::ModuleExports& module, Locator& locator) : module(module), locator(locator) {}
        qor::ResultCode GetObjectFactory(qor::ClassId classId, qor::IObjectFactory** out) override;

        const wd::ModuleExports& module;
        Locator& locator;
        std::map<qor::ClassId, HostClass> hostClasses;
    };

    qor::objptr_t<qor::IObject> SharedObject(Key key, const Entry& entry);

    FactoryProvider factories_;
    std::map<Key, Entry> entries_;

    std::mutex sharedLock_;
    std::map<Key, qor::objptr_t<qor::IObject>> shared_;
};

}  // namespace host
