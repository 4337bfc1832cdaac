#pragma once

#include "api/http/message.h"
#include "api/http/ssl.h"
#include "qor/types/vector.h"

namespace traffic_processing::protocollers::http::pipeline {

/// How a filter steers its message. It may do so while it is being created.
struct ISessionController : qor::IObject {
    /// The filter stays and expects more data.
    virtual qor::ResultCode Continue() = 0;

    /// Ends the session without an answer. Tutelix does not read `status`.
    virtual qor::ResultCode Block(uint32_t* status) = 0;

    /// The filter has no further interest; the message goes on as it stands.
    virtual qor::ResultCode PassThrough() = 0;
    virtual qor::ResultCode ReplaceResponse(IResponseMessage* response, uint32_t* status, uint32_t flags) = 0;

    /// The request is answered instead of being sent.
    virtual qor::ResultCode AnswerRequest(IResponseMessage* response) = 0;
};

/// Positions count the bytes of the body as it stands, earlier changes included.
struct IDataModifier : qor::IObject {
    virtual qor::ResultCode Erase(uint32_t begin, uint32_t end) = 0;
    virtual qor::ResultCode Insert(uint32_t position, const qor::ByteRange* bytes) = 0;
    virtual qor::ResultCode Replace(uint32_t begin, uint32_t end, const qor::ByteRange* bytes) = 0;
};

struct IRequestFilterSession : qor::IObject {
    virtual qor::ResultCode GetConnection(IConnection** connection) = 0;
    virtual qor::ResultCode GetSessionController(ISessionController** controller) = 0;
    virtual qor::ResultCode GetRequestHeader(IRequestMessageHeader** header) = 0;
    virtual qor::ResultCode GetUrl(IUrl** url) = 0;
    QOR_UNUSED_SLOT(7)
    QOR_UNUSED_SLOT(8)
    QOR_UNUSED_SLOT(9)
    virtual qor::ResultCode GetDataModifier(IDataModifier** modifier) = 0;
};

struct IResponseFilterSession : qor::IObject {
    virtual qor::ResultCode GetConnection(IConnection** connection) = 0;
    virtual qor::ResultCode GetSessionController(ISessionController** controller) = 0;
    virtual qor::ResultCode GetResponseHeader(IResponseMessageHeader** header) = 0;
    virtual qor::ResultCode GetRequestHeader(IRequestMessageHeader** header) = 0;
    virtual qor::ResultCode GetUrl(IUrl** url) = 0;
    QOR_UNUSED_SLOT(8)
    QOR_UNUSED_SLOT(9)
    QOR_UNUSED_SLOT(10)
    virtual qor::ResultCode GetDataModifier(IDataModifier** modifier) = 0;
};

/// Sees the body of one message, one call at a time. A message without a body has only its end.
struct IFilter : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x061eced9;

    virtual qor::ResultCode OnData(const qor::ByteRange* chunk) = 0;
    virtual qor::ResultCode OnEndOfData() = 0;
};

template <class Session>
struct IFilterFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = std::same_as<Session, IRequestFilterSession> ? 0x33e592a7 : 0x2883e317;

    /// `False`, with `filter` untouched, declines the session. Any thread.
    virtual qor::ResultCode CreateFilter(Session* session, IFilter** filter) = 0;
};

using IRequestFilterFactory = IFilterFactory<IRequestFilterSession>;
using IResponseFilterFactory = IFilterFactory<IResponseFilterSession>;

enum class FilterMode : uint32_t { WebSiteRequest = 1, WebSiteResponse = 2, Content = 3 };

struct FilterRegistrationInfo {
    uint32_t filterId = 0;
    FilterMode mode = FilterMode::Content;
    uint32_t value = 0;
    qor::Vector<uint32_t> relatedFilterIds;
};

struct IFilterRegistrar : qor::IObject {
    using ConnectionFilter = wd::parental_control::ConnectionFilterRegistration;

    virtual qor::ResultCode RegisterRequestFilterFactory(const FilterRegistrationInfo& info,
                                                         IRequestFilterFactory* factory,
                                                         const ConnectionFilter* connectionFilter,
                                                         uint64_t* cookie) = 0;

    /// Filters that have been made, or are being made, live on.
    virtual qor::ResultCode UnregisterRequestFilterFactory(uint64_t cookie) = 0;

    virtual qor::ResultCode RegisterResponseFilterFactory(const FilterRegistrationInfo& info,
                                                          IResponseFilterFactory* factory,
                                                          const ConnectionFilter* connectionFilter,
                                                          uint64_t* cookie) = 0;
    virtual qor::ResultCode UnregisterResponseFilterFactory(uint64_t cookie) = 0;
};

struct IFilterRegistry : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xb0b210da;

    virtual qor::ResultCode GetRegistrar(IFilterRegistrar** registrar) = 0;
};

}  // namespace traffic_processing::protocollers::http::pipeline

namespace wd {

namespace pipeline = traffic_processing::protocollers::http::pipeline;

namespace http {
using traffic_processing::protocollers::IConnection;
using traffic_processing::protocollers::http::IHttpResponseGenerator;
using traffic_processing::protocollers::http::IMessageHeader;
using traffic_processing::protocollers::http::IRequestMessageHeader;
using traffic_processing::protocollers::http::IResponseMessage;
using traffic_processing::protocollers::http::IResponseMessageHeader;
using traffic_processing::protocollers::http::IUrl;
}  // namespace http

}  // namespace wd
