#pragma once

#include <atomic>
#include <string>
#include <typeinfo>
#include <vector>

#include "qor/object.h"

namespace host {

/// Lets a test break a service.
class Failable {
public:
    /// From now on every call answers `result` and does nothing else; `Ok` mends the service. A success other than
    /// `Ok`, such as `False`, is an odd answer: one that fills in nothing that it was asked for.
    void FailWith(qor::ResultCode result) { failure_ = result; }

    /// The edge of each operation: runs `body` unless the service is broken, and turns exceptions into results.
    template <class Body>
    qor::ResultCode Serve(Body&& body) const noexcept {
        const qor::ResultCode failure = failure_;
        return failure != qor::result::Ok ? failure : qor::Boundary(nullptr, body);
    }

private:
    std::atomic<qor::ResultCode> failure_ = qor::result::Ok;
};

namespace detail {

/// What the ledger of references reads of an object of the host's.
class Tally {
public:
    virtual uint32_t References() const = 0;
    virtual bool WasOverReleased() const = 0;
    virtual std::string Name() const = 0;

protected:
    ~Tally() = default;
};

void Enter(const Tally& object);
/// `name` is that of the object's class, which its base cannot know any more.
void Leave(const Tally& object, const char* name);

}  // namespace detail

/// An object of the host's that the module may hold, and that its owner outlives. Like a real host's, it counts the
/// references that it hands out, and the ledger below can tell when the module has lost or doubled one.
template <class... Interfaces>
class Resident : public qor::Implements<Interfaces...>, private detail::Tally {
public:
    Resident() { detail::Enter(*this); }
    Resident(const Resident&) = delete;
    Resident& operator=(const Resident&) = delete;
    ~Resident() {
        const std::type_info* type = type_.load(std::memory_order_relaxed);
        detail::Leave(*this, type ? type->name() : typeid(*this).name());
    }

    /// Also learns the class of the object, which is whole while it is referenced: in the destructor of this base the
    /// object is a `Resident` only.
    uint32_t AddRef() final {
        type_.store(&typeid(*this), std::memory_order_relaxed);
        return references_.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    uint32_t Release() final {
        const uint32_t remaining = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (remaining == 0) overReleased_ = true;  // a counted object would be gone by now
        return remaining;
    }

private:
    uint32_t References() const final { return references_.load(std::memory_order_acquire); }
    bool WasOverReleased() const final { return overReleased_; }
    std::string Name() const final { return typeid(*this).name(); }

    std::atomic<uint32_t> references_ = 1;  ///< The first is the owner's.
    std::atomic<bool> overReleased_ = false;
    std::atomic<const std::type_info*> type_ = nullptr;
};

/// The objects of the host's whose references are not as they began: each one that is held beyond its owner's
/// reference now, or was destroyed while held, or was released more often than it was referenced. Any thread.
std::vector<std::string> ReferenceFaults();

/// Clears the faults of the objects that are gone.
void ForgetDestroyedResidents();

/// A service that lives as long as the host does.
template <class... Interfaces>
class Service : public Resident<Interfaces...>, public Failable {};

/// Makes a short-lived object of the host's, derived from `qor::SimpleObjectBase`. Unlike the module's own objects it
/// does not keep the library loaded.
template <class T, class... Args>
qor::objptr_t<T> Make(Args&&... args) {
    struct Complete final : T {
        explicit Complete(Args&&... args) : T(std::forward<Args>(args)...) {}
        void Dispose() noexcept override { delete this; }
    };
    return qor::objptr_t<T>::adopt(new Complete(std::forward<Args>(args)...));
}

/// Hands `object` out, with a reference, through an out argument.
template <class Interface, class T>
void HandOut(T& object, Interface** out) {
    *out = qor::objptr_t<Interface>(&object).detach();
}

}  // namespace host
