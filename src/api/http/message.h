#pragma once

#include "qor/interfaces.h"
#include "qor/types/byte_range.h"
#include "qor/types/string.h"

namespace wd::helpers {

/// The request line.
struct SessionInformation {
    qor::String version;
    qor::String method;
    qor::String target;
};

}  // namespace wd::helpers

namespace wd::http {

struct ConnectionInfo {
    uint32_t processId = 0;  ///< Of the process that owns the connection.
    uint32_t reserved = 0;
};

}  // namespace wd::http

namespace traffic_processing::protocollers {

struct IConnection : qor::IObject {
    virtual qor::ResultCode GetInfo(wd::http::ConnectionInfo* info) = 0;
};

}  // namespace traffic_processing::protocollers

namespace traffic_processing::protocollers::http {

struct IUrl : qor::IObject {
    virtual qor::ResultCode GetText(qor::String* url) = 0;
    QOR_UNUSED_SLOT(4)
    virtual qor::ResultCode GetWideText(qor::WString* url) = 0;
};

/// What the headers of requests and responses have in common.
struct IMessageHeader : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x787759e8;

    QOR_UNUSED_SLOT(3)
    QOR_UNUSED_SLOT(4)
    QOR_UNUSED_SLOT(5)

    /// `NotFound` when the field is absent.
    virtual qor::ResultCode GetField(const char* name, qor::String* value) = 0;
    virtual qor::ResultCode SetField(const char* name, const char* value) = 0;
};

struct IRequestMessageHeader : IMessageHeader {
    QOR_UNUSED_SLOT(8)
    QOR_UNUSED_SLOT(9)
    QOR_UNUSED_SLOT(10)
    virtual qor::ResultCode GetRequestLine(wd::helpers::SessionInformation* line) = 0;
};

struct IResponseMessageHeader : IMessageHeader {};

/// A response that the generator has made, to be handed back to the host.
struct IResponseMessage : qor::IObject {};

struct IHttpResponseGenerator : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xea3a624c;

    virtual qor::ResultCode GenerateResponse(IRequestMessageHeader* request, const char* contentType,
                                             const qor::ByteRange* body, IResponseMessage** response) = 0;

    virtual qor::ResultCode GenerateRedirect(IRequestMessageHeader* request, const qor::String* url,
                                             IResponseMessage** response) = 0;

    /// For what a page loads, such as an image. Tutelix passes no flags.
    virtual qor::ResultCode GenerateResource(IRequestMessageHeader* request, const char* contentType, uint32_t flags,
                                             const qor::ByteRange* body, IResponseMessage** response) = 0;
};

}  // namespace traffic_processing::protocollers::http
