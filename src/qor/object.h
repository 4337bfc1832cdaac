#pragma once

#include <atomic>
#include <new>
#include <tuple>

#include "qor/interfaces.h"
#include "qor/objptr.h"
#include "qor/rtl/error_handling.h"
#include "qor/services.h"
#include "qor/trace.h"
#include "qor/types/memory.h"

// An object of the module is a class that names its interfaces and implements their operations:
//
//     class SslFilter : public qor::ObjectBase<IConnectionFilter> {
//     public:
//         SslFilter(qor::IServiceLocator* locator, UserIds users) : ObjectBase(locator), users_(std::move(users)) {}
//         qor::ResultCode NeedDecode(...) override { return Boundary([&] { ... }); }
//     };
//
// `qor::CreateInstance<SslFilter>(locator, users)` makes one in the host's memory, `qor::CreateSimpleObject` on the
// ordinary heap, and `qor::GetObjectFactory<SslFilter>` serves it to the host.

namespace qor {

/// Answers `QueryInterface` for `First` and `Rest...`; id 0 gives the first.
template <class First, class... Rest>
class Implements : public First, public Rest... {
public:
    static constexpr InterfaceId FirstInterfaceId = First::iid;

    Implements(const Implements&) = delete;
    Implements& operator=(const Implements&) = delete;

    ResultCode QueryInterface(InterfaceId id, void** out) final {
        if (!out) return result::InvalidArgument;
        *out = id == IObject::iid || id == First::iid ? static_cast<First*>(this) : nullptr;
        ((*out = !*out && id == Rest::iid ? static_cast<Rest*>(this) : *out), ...);
        if (!*out) return result::InterfaceNotSupported;
        Identity()->AddRef();
        return result::Ok;
    }

    IObject* Identity() { return static_cast<First*>(this); }

protected:
    Implements() = default;
    ~Implements() = default;
};

/// An object that counts its references, and has no services. The first reference is its creator's.
template <class... Interfaces>
class SimpleObjectBase : public Implements<Interfaces...> {
public:
    uint32_t AddRef() final { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }

    uint32_t Release() final {
        const uint32_t remaining = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (remaining == 0) Dispose();
        return remaining;
    }

protected:
    SimpleObjectBase() = default;
    ~SimpleObjectBase() = default;

private:
    /// Destroys the object and returns its memory to where it came from.
    virtual void Dispose() noexcept = 0;

    std::atomic<uint32_t> references_ = 1;
};

/// An object whose owner outlives every reference to it. It never destroys itself, but counts its references as any
/// other object does, so that the owner can tell one that was never given back or one given back twice. The owner
/// holds the first.
template <class... Interfaces>
class ResidentObject : public Implements<Interfaces...> {
public:
    uint32_t AddRef() final { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }

    uint32_t Release() final {
        const uint32_t remaining = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (remaining == 0) overReleased_ = true;  // a counted object would be gone by now
        return remaining;
    }

    uint32_t References() const { return references_.load(std::memory_order_acquire); }

    /// Whether its count ever fell to 0: someone gave a reference back twice.
    bool WasOverReleased() const { return overReleased_; }

protected:
    ResidentObject() = default;
    ~ResidentObject() = default;

private:
    std::atomic<uint32_t> references_ = 1;
    std::atomic<bool> overReleased_ = false;
};

/// The service block: what nearly every class needs of the host. Plain classes may derive from it too.
class ObjectRootEx {
public:
    /// Raises `GetInterfaceException` when the host lacks an allocator or a tracer.
    explicit ObjectRootEx(IServiceLocator* locator);

    IAllocator* Allocator() const { return allocator_.get(); }
    ITracer* Tracer() const { return tracer_.get(); }
    IServiceLocator* Locator() const { return locator_.get(); }

    /// Runs `body`, tracing an exception and returning it as a result.
    template <class Body>
    ResultCode Boundary(Body&& body) const noexcept {
        return qor::Boundary(Tracer(), body);
    }

    /// The same for a catch block of the caller's own.
    ResultCode CurrentExceptionToResult() const noexcept { return TraceCurrentExceptionToResult(Tracer()); }

private:
    objptr_t<IAllocator> allocator_;
    objptr_t<ITracer> tracer_;
    objptr_t<IServiceLocator> locator_;
};

/// An object that counts its references and has a service block.
template <class... Interfaces>
class ObjectBase : public SimpleObjectBase<Interfaces...>, public ObjectRootEx {
public:
    explicit ObjectBase(IServiceLocator* locator) : ObjectRootEx(locator) {}
};

/// True while no object of the module lives.
bool CanUnloadModule();

namespace detail {

/// Keeps the library loaded.
class ObjectModuleAutoLock {
public:
    ObjectModuleAutoLock();
    ObjectModuleAutoLock(const ObjectModuleAutoLock&) = delete;
    ~ObjectModuleAutoLock();
};

/// A locator together with the place from which an object is asked for.
struct CreationSite {
    CreationSite(IServiceLocator* locator, std::source_location where = std::source_location::current())
        : locator(locator), where(where) {}

    IServiceLocator* locator;
    std::source_location where;
};

}  // namespace detail

/// Completes `T` with the way in which `Factory` disposes of it. If `T` has a `FinalRelease()`, that runs while the
/// object is still whole: the place to wait for other threads that call it without holding a reference.
template <class T, class Factory>
class Object final : detail::ObjectModuleAutoLock, public T {
public:
    template <class... Args>
    explicit Object(Args&&... args) : T(std::forward<Args>(args)...) {}

private:
    void Dispose() noexcept override {
        if constexpr (requires { this->FinalRelease(); }) this->FinalRelease();
        Factory::Destroy(this);
    }
};

/// Objects on the ordinary heap.
struct SimpleObjectFactory {
    template <class T>
    static void Destroy(T* object) noexcept {
        delete object;
    }
};

/// Objects in memory from the locator's allocator. Their constructor takes the locator first.
struct LocatorObjectFactory {
    /// A constructor's exception is traced and becomes the result.
    template <class T, class... Args>
    static ResultCode CreateObject(IServiceLocator* locator, objptr_t<T>& out, Args&&... args) noexcept {
        objptr_t<IAllocator> allocator;
        if (const ResultCode answer = detail::Locate(locator, 0, allocator); Failed(answer)) return answer;
        try {
            using Final = Object<T, LocatorObjectFactory>;
            detail::ScopedMemory memory(allocator.get(), sizeof(Final));
            out = objptr_t<T>::adopt(new (memory.get()) Final(locator, std::forward<Args>(args)...));
            memory.release();
            return result::Ok;
        } catch (...) {
            return ObjectConstructionExceptionToResult(locator);
        }
    }

    template <class T>
    static void Destroy(T* object) noexcept {
        const objptr_t<IAllocator> allocator = object->Allocator();  // the object's reference may be the last
        object->~T();
        allocator->Free(object);
    }
};

/// Makes a `T(locator, args...)` in the host's memory. Raises `CreateInstanceException`.
template <class T, class... Args>
objptr_t<T> CreateInstance(detail::CreationSite site, Args&&... args) {
    objptr_t<T> object;
    const ResultCode answer = LocatorObjectFactory::CreateObject(site.locator, object, std::forward<Args>(args)...);
    if (Failed(answer)) throw CreateInstanceException(T::FirstInterfaceId, answer, site.where);
    return object;
}

/// Makes a `T(args...)` on the ordinary heap. A constructor's exception passes through.
template <class T, class... Args>
objptr_t<T> CreateSimpleObject(Args&&... args) {
    return objptr_t<T>::adopt(new Object<T, SimpleObjectFactory>(std::forward<Args>(args)...));
}

/// The class factory of `T`. If `T` has a `ResultCode Initialize()`, that runs before the host gets the object.
template <class T>
class GenericObjectFactory : public SimpleObjectBase<IObjectFactory> {
public:
    ResultCode CreateInstance(IServiceLocator* locator, InterfaceId id, void** out) override {
        if (!out) return result::InvalidArgument;
        *out = nullptr;
        objptr_t<T> object;
        ResultCode answer = LocatorObjectFactory::CreateObject(locator, object);
        if constexpr (requires { object->Initialize(); }) {
            if (Succeeded(answer)) answer = object->Initialize();
        }
        return Failed(answer) ? answer : object->QueryInterface(id, out);
    }
};

/// The body of a class's getter in the class table.
template <class T>
ResultCode GetObjectFactory(IServiceLocator* locator, IObjectFactory** out) noexcept {
    try {
        *out = CreateSimpleObject<GenericObjectFactory<T>>().detach();
        return result::Ok;
    } catch (...) {
        return ObjectConstructionExceptionToResult(locator);
    }
}

}  // namespace qor
