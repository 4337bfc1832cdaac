#pragma once

#include "api/users.h"
#include "qor/interfaces.h"
#include "qor/rtl/guid.h"

// What the host knows of running processes, and of the applications behind them.

namespace wd::helpers {

struct ModuleSignatureInfo {
    /// The flags of a signature that can be relied on.
    static constexpr uint8_t Trusted = 0x04 | 0x08;

    uint8_t flags = 0;
    uint8_t reserved[15] = {};
    qor::WString description;
    qor::WString signer;
};

/// The language in which a process is spoken to. Filled and read by the host alone.
struct ProcessCulture {
    uint32_t kind = 8;
    qor::String firstName;
    qor::String secondName;
};

}  // namespace wd::helpers

namespace app_ctrl {

/// An executable file.
struct IModule : qor::IObject {
    QOR_UNUSED_SLOT(3)
    virtual qor::ResultCode GetPath(qor::WString* path) = 0;
    QOR_UNUSED_SLOT(5)
    QOR_UNUSED_SLOT(6)
    virtual qor::ResultCode GetSignature(wd::helpers::ModuleSignatureInfo* signature) = 0;
};

struct IApplication : qor::IObject {
    virtual qor::ResultCode GetId(uint64_t* id) = 0;
    virtual qor::ResultCode GetExecutableModule(IModule** module) = 0;
};

struct IProcess : qor::IObject {
    QOR_UNUSED_SLOT(3)
    virtual qor::ResultCode GetId(uint32_t* processId) = 0;
    virtual qor::ResultCode GetApplication(IApplication** application) = 0;

    /// `Ok` once the process has ended; any other result while it runs.
    virtual qor::ResultCode GetExitState(uint32_t* exitCode) = 0;
    virtual qor::ResultCode Terminate(uint32_t exitCode) = 0;
    QOR_UNUSED_SLOT(8)
    QOR_UNUSED_SLOT(9)
    QOR_UNUSED_SLOT(10)
    QOR_UNUSED_SLOT(11)

    /// Only `Ok` is a success.
    virtual qor::ResultCode GetUser(wd::PrincipalId* user) = 0;
};

struct IEnumProcesses : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x2063b44e;

    virtual qor::ResultCode Reset() = 0;

    /// `Ok` with a process; any other result ends the walk.
    virtual qor::ResultCode Next(IProcess** process) = 0;
};

struct IProcessMonitor : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x5553fb2b;

    QOR_UNUSED_SLOT(3)
    virtual qor::ResultCode EnumerateProcesses(IEnumProcesses** processes) = 0;

    /// `NotFound` when no such process runs.
    virtual qor::ResultCode GetProcessByPID(uint32_t processId, IProcess** process) = 0;
};

struct IBrowserDetector : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x4727f798;

    /// `NotFound` when the process is no browser.
    virtual qor::ResultCode DetectBrowser(IProcess* process, uint8_t* browserKind) = 0;
};

struct IProcessCultureNameProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xebdafbf1;

    virtual qor::ResultCode GetCultureName(IProcess* process, qor::WString* name) = 0;
};

struct ICultureProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x465ebe3f;

    virtual qor::ResultCode GetCulture(const qor::String& name, wd::helpers::ProcessCulture* culture) = 0;
};

struct IFileHashProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xd0a92e78;

    virtual qor::ResultCode GetHash(IModule* module, qor::Hash16* hash) = 0;
};

struct ICategoryEnumerator;

/// A kind of application. Categories lie in other categories, possibly in a circle.
struct ICategory : qor::IObject {
    virtual qor::ResultCode GetId(fc::GUID* id) = 0;

    /// Not localised.
    virtual qor::ResultCode GetName(qor::WString* name) = 0;
    QOR_UNUSED_SLOT(5)

    /// Those that directly contain this one. `False`, and no enumerator, when there are none.
    virtual qor::ResultCode GetParents(ICategoryEnumerator** parents) = 0;
};

struct ICategoryEnumerator : qor::IObject {
    QOR_UNUSED_SLOT(3)

    /// `False` at the end.
    virtual qor::ResultCode Next(ICategory** category) = 0;
};

struct IProcessCategorizer : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x7b7d152a;
    static constexpr uint32_t instance = 0x7d142d97;

    /// `False` when the process has no category.
    virtual qor::ResultCode Categorize(IProcess* process, ICategory** category) = 0;
};

/// A component of the host's that application control is handed beside the process categorizer and the executable
/// hasher, and needs in order to start, but never calls: what it offers is the host's own.
struct IReservedComponent : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x06b550a8;
};

}  // namespace app_ctrl
