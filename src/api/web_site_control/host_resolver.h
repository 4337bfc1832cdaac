#pragma once

#include "qor/interfaces.h"
#include "qor/types/string.h"
#include "qor/types/vector.h"

namespace wd::services {

/// Name resolution for the host's URL parser. No entries is a success with an empty list. Blocks; any thread.
struct IHostResolver : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x41856641;

    virtual qor::ResultCode Lookup(const qor::String& host, qor::Vector<qor::String>* addresses) = 0;
    virtual qor::ResultCode ReverseLookup(const qor::String& address, qor::Vector<qor::String>* names) = 0;
};

}  // namespace wd::services

// The host's DNS components.
namespace wd::helpers::host_resolver {

struct ResolverConfiguration {
    uint32_t value = 0;  ///< What it means is the host's affair.
};

/// A second interface of both resolvers.
struct IResolverConfiguration : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x484154ff;

    virtual qor::ResultCode Configure(const ResolverConfiguration* configuration) = 0;
};

struct IForwardResolver : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xbd2ce545;
    static constexpr qor::ClassId classId = 0xf092c894;

    /// `NotFound` when the name has no entries.
    virtual qor::ResultCode Resolve(const qor::WString& host, const uint64_t* options,
                                    qor::Vector<qor::String>* addresses) = 0;
};

struct IReverseLookuper : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x2b7b7d60;
    static constexpr qor::ClassId classId = 0xe8e3bd9c;

    /// `NotFound` when the address has no entries.
    virtual qor::ResultCode Resolve(const qor::String& address, const uint64_t* options,
                                    qor::Vector<qor::WString>* names) = 0;
};

struct IDnsCache : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x4bc2df50;

    virtual qor::ResultCode CreateCachedForwardResolver(IForwardResolver* resolver, IForwardResolver** cached) = 0;
    virtual qor::ResultCode CreateCachedReverseLookuper(IReverseLookuper* lookuper, IReverseLookuper** cached) = 0;
};

}  // namespace wd::helpers::host_resolver
