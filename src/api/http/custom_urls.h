#pragma once

#include "api/http/message.h"

// Private addresses whose requests the module answers itself.

namespace traffic_processing::protocollers::http::custom_url_processor {

struct IUrlFilter : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xda8e664e;

    /// Any thread, several at once.
    virtual qor::ResultCode OnRequest(const qor::String& url, const void* unused, IRequestMessageHeader* request,
                                      IResponseMessage** response) = 0;
};

struct ICustomUrlRegistrar : qor::IObject {
    /// `customUrl` is made from `url`, and so may hold any text that a web page has chosen.
    virtual qor::ResultCode Register(const qor::String& url, IUrlFilter* handler, qor::String* customUrl) = 0;
    virtual qor::ResultCode Unregister(const qor::String& customUrl) = 0;
};

struct ICustomUrlProcessor : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xd4a2ab39;

    virtual qor::ResultCode GetRegistrar(ICustomUrlRegistrar** registrar) = 0;
};

}  // namespace traffic_processing::protocollers::http::custom_url_processor

namespace wd {
namespace custom_urls = traffic_processing::protocollers::http::custom_url_processor;
}
