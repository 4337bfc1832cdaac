#pragma once

#include <source_location>
#include <tuple>
#include <utility>

#include "qor/interfaces.h"
#include "qor/objptr.h"
#include "qor/rtl/error_handling.h"

namespace qor {

namespace detail {

template <class I>
ResultCode Locate(IServiceLocator* locator, uint32_t instance, objptr_t<I>& service) {
    static_assert(I::iid != IObject::iid, "only an interface with an id can be asked for");
    IObject* found = nullptr;
    const ResultCode answer = locator ? locator->GetInterface(I::iid, instance, &found) : result::InvalidArgument;
    if (Failed(answer)) return answer;
    service = objptr_t<I>::adopt(static_cast<I*>(found));
    return service ? answer : result::InterfaceNotSupported;
}

}  // namespace detail

/// A service that the caller cannot do without. Raises `GetInterfaceException` when the host has none.
template <class I>
objptr_t<I> GetInterface(IServiceLocator* locator, uint32_t instance = 0,
                         std::source_location where = std::source_location::current()) {
    objptr_t<I> service;
    const ResultCode answer = detail::Locate(locator, instance, service);
    if (Failed(answer)) throw GetInterfaceException(I::iid, answer, where);
    return service;
}

/// An optional service. Null when the host has none.
template <class I>
objptr_t<I> TryGetInterface(IServiceLocator* locator, uint32_t instance = 0) {
    objptr_t<I> service;
    detail::Locate(locator, instance, service);
    return service;
}

/// Fetches the required services `I...` in that order, and releases them in the reverse one, as a host may expect of
/// services that depend on one another. (The order in which a tuple destroys its elements is the library's choice.)
template <class... I>
class ServiceProvider {
public:
    explicit ServiceProvider(IServiceLocator* locator, std::source_location where = std::source_location::current())
        : services_{GetInterface<I>(locator, 0, where)...} {}

    ServiceProvider(const ServiceProvider&) = default;
    ServiceProvider& operator=(const ServiceProvider&) = delete;

    ~ServiceProvider() { ReleaseInReverse(std::index_sequence_for<I...>()); }

    template <class Wanted>
    Wanted* Service() const {
        return std::get<objptr_t<Wanted>>(services_).get();
    }

private:
    template <size_t... Index>
    void ReleaseInReverse(std::index_sequence<Index...>) noexcept {
        (std::get<sizeof...(I) - 1 - Index>(services_).reset(), ...);
    }

    std::tuple<objptr_t<I>...> services_;
};

/// Another interface of the same object; null for null. Raises `BadQueryInterfaceException` when it has no such.
template <class I, class Source>
objptr_t<I> query_interface_cast(const Source& object, std::source_location where = std::source_location::current()) {
    if (!object) return nullptr;
    void* found = nullptr;
    if (Failed(object->QueryInterface(I::iid, &found))) throw BadQueryInterfaceException(I::iid, where);
    return objptr_t<I>::adopt(static_cast<I*>(found));
}

/// Makes an object through the host's factory provider.
ResultCode CreateInstanceByClassId(IServiceLocator* locator, ClassId classId, InterfaceId id, void** out);

/// The same, raising `CreateInstanceException`.
template <class I>
objptr_t<I> CreateInstanceByClassId(IServiceLocator* locator, ClassId classId,
                                    std::source_location where = std::source_location::current()) {
    void* made = nullptr;
    const ResultCode answer = CreateInstanceByClassId(locator, classId, I::iid, &made);
    if (Failed(answer)) throw CreateInstanceException(classId, answer, where);
    return objptr_t<I>::adopt(static_cast<I*>(made));
}

namespace detail {

/// An object together with the place from which it is called.
template <class Object>
struct Callee {
    template <std::derived_from<Object> Derived>
    Callee(Derived& object, std::source_location where = std::source_location::current())
        : object(object), where(where) {}

    Object& object;
    std::source_location where;
};

}  // namespace detail

/// What a getter of an interface hands out: `qor::Fetch(*session, &ISession::GetConnection)`, or, with the arguments
/// before the last, `qor::Fetch(*monitor, &IProcessMonitor::GetProcessByPID, pid)`. The last argument is the out
/// pointer: to a value, which is returned, or to an interface, which is returned as an `objptr_t` that is not null.
/// A failure raises `CheckResultFailedException`.
template <class Object, class... Parameters, class... Args>
auto Fetch(std::type_identity_t<detail::Callee<Object>> callee, ResultCode (Object::*getter)(Parameters...),
           Args&&... args) {
    using Out = std::remove_pointer_t<std::tuple_element_t<sizeof...(Args), std::tuple<Parameters...>>>;
    if constexpr (std::is_pointer_v<Out>) {
        objptr_t<std::remove_pointer_t<Out>> object;
        CheckResult((callee.object.*getter)(std::forward<Args>(args)..., object.put()), detail::CallFailed,
                    callee.where);
        Check(object, u"a call answered with no object", callee.where);
        return object;
    } else {
        Out value{};
        CheckResult((callee.object.*getter)(std::forward<Args>(args)..., &value), detail::CallFailed, callee.where);
        return value;
    }
}

}  // namespace qor
