#pragma once

#include <cstdint>

#include "qor/result.h"

/// Holds the place of an operation that Tutelix never calls, so that the later slots keep their numbers.
#define QOR_UNUSED_SLOT(number)                      \
    virtual ::qor::ResultCode UnusedSlot##number() { \
        return ::qor::result::NotImplemented;        \
    }

namespace qor {

using InterfaceId = uint32_t;
using ClassId = uint32_t;

/// The base of every interface. No exception leaves an operation, and an interface pointer that an operation hands
/// out through its arguments carries a reference for the caller.
struct IObject {
    /// The object itself. An interface that is only ever handed out, and never asked for, has no id of its own.
    static constexpr InterfaceId iid = 0;

    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

    /// `InterfaceNotSupported` and a null pointer for an id that the object does not answer.
    virtual ResultCode QueryInterface(InterfaceId id, void** out) = 0;

protected:
    ~IObject() = default;
};

struct IServiceLocator : IObject {
    static constexpr InterfaceId iid = 0x84b5bc07;

    /// A failure means that the host has no such service.
    virtual ResultCode GetInterface(InterfaceId id, uint32_t instance, IObject** out) = 0;
};

struct IAllocator : IObject {
    static constexpr InterfaceId iid = 0x9cca5603;

    /// Null on failure.
    virtual void* Allocate(uint32_t size) = 0;
    QOR_UNUSED_SLOT(4)
    virtual void Free(void* block) = 0;
};

enum class TraceLevel : int32_t {
    Error = 300,
    Warning = 500,  ///< A failure that is tolerated.
    Enumeration = 600,
    Progress = 700,
    Detail = 800,
    Grow = 1000,  ///< No level: asks for more room in a record that is already open.
};

struct ITracer : IObject {
    static constexpr InterfaceId iid = 0x6ef3329b;

    /// With `*buffer` null: `Ok` and room for `size` bytes when the level is wanted; any other result when it is not.
    /// With `TraceLevel::Grow`: enlarges `*buffer`, keeping its contents.
    virtual ResultCode ReserveRecord(TraceLevel level, char** buffer, uint32_t size) = 0;

    /// Takes the buffer back. The text has no terminator.
    virtual void CommitRecord(char* buffer, uint32_t length) = 0;
};

struct IObjectFactory : IObject {
    static constexpr InterfaceId iid = 0x80077a33;

    virtual ResultCode CreateInstance(IServiceLocator* locator, InterfaceId id, void** out) = 0;
};

struct IObjectFactoryProvider : IObject {
    static constexpr InterfaceId iid = 0x0ff1d94d;

    QOR_UNUSED_SLOT(3)
    QOR_UNUSED_SLOT(4)
    virtual ResultCode GetObjectFactory(ClassId classId, IObjectFactory** out) = 0;
};

struct IRunnable : IObject {
    static constexpr InterfaceId iid = 0xe8305a5d;

    virtual void Run() = 0;
};

/// Runs on threads of the host, and keeps a reference to what it is to run.
struct ITimer : IObject {
    static constexpr InterfaceId iid = 0xccd50778;

    virtual ResultCode ScheduleOnce(IRunnable* runnable, uint32_t delayMs) = 0;
    QOR_UNUSED_SLOT(4)
    virtual ResultCode ScheduleRepeated(IRunnable* runnable, uint32_t periodMs) = 0;
    QOR_UNUSED_SLOT(6)

    /// Need not wait for a run that has begun.
    virtual ResultCode Cancel(IRunnable* runnable) = 0;
};

}  // namespace qor
