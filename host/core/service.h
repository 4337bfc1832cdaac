#pragma once

#include <atomic>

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

/// A service that lives as long as the host does.
template <class... Interfaces>
class Service : public qor::ResidentObject<Interfaces...>, public Failable {};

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
