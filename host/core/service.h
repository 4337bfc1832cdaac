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
    /// From now on every call answers `result`; `Ok` mends the service.
    void FailWith(qor::ResultCode result) { failure_ = result; }

    /// The edge of each operation: runs `body` unless the service is broken, and turns exceptions into results.
    template <class Body>
    qor::ResultCode Serve(Body&& body) const noexcept {
        const qor::ResultCode failure = failure_;
        return qor::Failed(failure) ? failure : qor::Boundary(nullptr, body);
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
void Leave(const Tally& object);

}  // namespace detail

/// An object of the host's that the module may hold, and that its owner outlives. Like a real host's, it counts the
/// references that it hands out, and the ledger below can tell when the module has lost or doubled one.
template <class... Interfaces>
class Resident : public qor::ResidentObject<Interfaces...>, private detail::Tally {
public:
    Resident() { detail::Enter(*this); }
    Resident(const Resident&) = delete;
    Resident& operator=(const Resident&) = delete;
    ~Resident() { detail::Leave(*this); }

private:
    uint32_t References() const final { return qor::ResidentObject<Interfaces...>::References(); }
    bool WasOverReleased() const final { return qor::ResidentObject<Interfaces...>::WasOverReleased(); }
    std::string Name() const final { return typeid(*this).name(); }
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
