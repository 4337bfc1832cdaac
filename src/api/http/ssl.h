#pragma once

#include "api/http/message.h"
#include "api/users.h"
#include "qor/objptr.h"

// HTTP filters see into an encrypted connection only when a connection filter has asked for it to be decoded.

namespace traffic_processing::protocollers::ssl {

enum class Decision : uint32_t { DoNotDecode = 0, Decode = 2 };

struct IConnectionFilter : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x33ce62d3;

    /// A failure leaves `decision` as it was.
    virtual qor::ResultCode NeedDecode(IConnection* connection, const void* unused, Decision* decision) = 0;
    QOR_UNUSED_SLOT(4)
};

struct IConnectionFilterFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x5f279119;

    /// `*filter` must be null.
    virtual qor::ResultCode CreateFilter(const void* unused, IConnectionFilter** filter) = 0;
};

}  // namespace traffic_processing::protocollers::ssl

namespace wd {

namespace ssl = traffic_processing::protocollers::ssl;

namespace parental_control {

struct ISslFilterFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xb6a7a4cb;

    /// A filter that has the connections of the browsers of `users` decoded. `*filter` must be null.
    virtual qor::ResultCode CreateFilter(const UserIds* users, ssl::IConnectionFilter** filter) = 0;
};

/// Goes to the host with each HTTP filter. Two are equal while the users whose traffic is decoded are the same; a
/// control that is handed another one than it registered with must register again.
struct ConnectionFilterRegistration {
    qor::objptr_t<ssl::IConnectionFilterFactory> factory;
    uint32_t tag = 0x2a2c2356;
    uint32_t priority = 5;
    bool present = false;

    bool operator==(const ConnectionFilterRegistration&) const = default;
};

}  // namespace parental_control
}  // namespace wd
