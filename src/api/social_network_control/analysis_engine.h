#pragma once

#include "qor/interfaces.h"
#include "qor/types/byte_range.h"
#include "qor/types/string.h"

// The host's engine, which understands the pages of social networks. It reads a body, raises an event for each message
// or profile in it, and emits the body as it is to go on.

namespace wd::social_network_control {

/// The URL is UTF-8. An absent field is empty.
struct HttpRequestDescription {
    qor::String url;
    qor::String contentType;
    qor::String contentLength;
    qor::String cookie;
    qor::String host;
    qor::String referer;
};

struct HttpResponseDescription {
    qor::String url;
    qor::String contentType;
};

}  // namespace wd::social_network_control

namespace wd::sna_engine {

/// The engine has further values, which say nothing of who wrote to whom.
enum class Direction : uint32_t { Incoming = 2, Outgoing = 3 };

/// The getter of a property that the event lacks fails. Every event has a network and a page kind.
struct IEventProperties : qor::IObject {
    virtual qor::ResultCode GetNetwork(qor::WString* name) = 0;
    virtual qor::ResultCode GetPageKind(qor::WString* kind) = 0;
    QOR_UNUSED_SLOT(5)
    virtual qor::ResultCode GetCurrentUserId(qor::WString* id) = 0;
    virtual qor::ResultCode GetDirection(Direction* direction) = 0;
    virtual qor::ResultCode GetMessageChainId(qor::WString* id) = 0;
    virtual qor::ResultCode GetSubject(qor::WString* subject) = 0;
    virtual qor::ResultCode SetSubject(const qor::WString& subject) = 0;
    virtual qor::ResultCode GetBody(qor::WString* body) = 0;
    virtual qor::ResultCode SetBody(const qor::WString& body) = 0;

    virtual qor::ResultCode GetSenderId(qor::WString* id) = 0;
    virtual qor::ResultCode GetSenderProfileUrl(qor::WString* url) = 0;
    virtual qor::ResultCode GetSenderNickname(qor::WString* name) = 0;
    QOR_UNUSED_SLOT(16)
    virtual qor::ResultCode GetSenderFullName(qor::WString* name) = 0;
    QOR_UNUSED_SLOT(18)
    virtual qor::ResultCode GetSenderEmail(qor::WString* address) = 0;
    QOR_UNUSED_SLOT(20)

    // The recipients end at the first index for which all five fail.
    virtual qor::ResultCode GetRecipientId(uint32_t index, qor::WString* id) = 0;
    QOR_UNUSED_SLOT(22)
    virtual qor::ResultCode GetRecipientProfileUrl(uint32_t index, qor::WString* url) = 0;
    QOR_UNUSED_SLOT(24)
    virtual qor::ResultCode GetRecipientNickname(uint32_t index, qor::WString* name) = 0;
    QOR_UNUSED_SLOT(26)
    QOR_UNUSED_SLOT(27)
    virtual qor::ResultCode GetRecipientFullName(uint32_t index, qor::WString* name) = 0;
    QOR_UNUSED_SLOT(29)
    virtual qor::ResultCode GetRecipientEmail(uint32_t index, qor::WString* address) = 0;

    virtual qor::ResultCode GetProfileOwnerId(qor::WString* id) = 0;
    virtual qor::ResultCode GetProfileOwnerProfileUrl(qor::WString* url) = 0;
    virtual qor::ResultCode GetProfileOwnerNickname(qor::WString* name) = 0;
};

/// What a callback sets in its event is what the engine emits.
struct IAnalysisEvents : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x78e6f961;

    virtual qor::ResultCode OnListView(IEventProperties* event) = 0;

    /// A profile too, whose page kind is "profile".
    virtual qor::ResultCode OnMessageView(IEventProperties* event) = 0;
    virtual qor::ResultCode OnMessagePost(IEventProperties* event) = 0;
};

struct IDataSink : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x28ea2ef5;

    virtual qor::ResultCode OnData(const qor::ByteRange* data) = 0;
};

/// What the engine emits during a call takes the place of the data of that call.
struct IAnalysisSession : qor::IObject {
    virtual qor::ResultCode IsAnalysisNeeded(bool* needed) = 0;

    /// When the engine lets a response go, `data` and all that follows go on unchanged, so it must hold nothing back.
    virtual qor::ResultCode ProcessData(const qor::ByteRange* data, bool* continueAnalysis) = 0;
    virtual qor::ResultCode ProcessEndOfData() = 0;
};

/// Sets up the analysis of one body. The session and its callbacks outlive it.
struct IAnalysisContext : qor::IObject {
    virtual qor::ResultCode GetSession(IAnalysisSession** session) = 0;
    virtual qor::ResultCode SetAnalysisEvents(IAnalysisEvents* events) = 0;
    virtual qor::ResultCode SetDataSink(IDataSink* sink) = 0;
};

struct IAnalysisEngine : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x5b29b67e;

    virtual qor::ResultCode CreateRequestAnalysis(const social_network_control::HttpRequestDescription& request,
                                                  IAnalysisContext** context) = 0;
    virtual qor::ResultCode CreateResponseAnalysis(const social_network_control::HttpResponseDescription& response,
                                                   IAnalysisContext** context) = 0;
};

}  // namespace wd::sna_engine
