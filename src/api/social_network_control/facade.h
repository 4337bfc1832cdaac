#pragma once

#include "api/http/pipeline.h"
#include "api/social_network_control/analysis_engine.h"
#include "api/social_network_control/service.h"

// Social-network control for all users, and its HTTP filters. Every operation may be called on any thread.

namespace wd::social_network_control {

/// A request or a response of the pipeline's.
struct IHttpSessionProperties : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xfb5ee474;

    virtual qor::ResultCode GetUrl(qor::WString* url) = 0;
    virtual qor::ResultCode GetProcessId(uint32_t* processId) = 0;
    virtual qor::ResultCode GetUserId(UserId* userId) = 0;

    /// Of the message's own header. Empty when the field is absent.
    virtual qor::ResultCode GetHeaderField(const qor::String& name, qor::String* value) = 0;
};

struct IHttpRequestAnalyzer : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xd2d2dd83;

    virtual qor::ResultCode IsProcessingAllowed(bool* allowed) = 0;

    /// Takes the whole body, once, and gives what is to be sent in its place.
    virtual qor::ResultCode ProcessData(const qor::ByteRange* body, qor::Bytes* output) = 0;
};

struct ResponseDataResult {
    bool continueAnalysis = false;  ///< Otherwise the response goes on as it is, and the analyser takes no more.
    qor::Bytes data;                ///< In place of the chunk.
};

struct IHttpResponseAnalyzer : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x9473e515;

    virtual qor::ResultCode IsProcessingAllowed(bool* allowed) = 0;
    virtual qor::ResultCode ProcessData(const qor::ByteRange* chunk, ResponseDataResult* result) = 0;

    /// Gives what is to be appended to the response.
    virtual qor::ResultCode ProcessEndOfData(qor::Bytes* output) = 0;
};

struct IHttpSessionAnalyzerFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x90a3901b;

    virtual qor::ResultCode CreateRequestAnalyzer(IHttpSessionProperties* properties,
                                                  IHttpRequestAnalyzer** analyzer) = 0;
    virtual qor::ResultCode CreateResponseAnalyzer(IHttpSessionProperties* properties,
                                                   IHttpResponseAnalyzer** analyzer) = 0;
};

/// Class `class_id::SocialNetworkFilterFactory`.
struct IFilterFactoryProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x9fcacdc7;

    virtual qor::ResultCode GetRequestFilterFactory(const qor::objptr_t<IHttpSessionAnalyzerFactory>& analyzerFactory,
                                                    pipeline::IRequestFilterFactory** factory) = 0;
    virtual qor::ResultCode GetResponseFilterFactory(const qor::objptr_t<IHttpSessionAnalyzerFactory>& analyzerFactory,
                                                     pipeline::IResponseFilterFactory** factory) = 0;
};

struct IContacts : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xb5a70fc5;

    /// Appends the contacts of a controlled user; any other user has none.
    virtual qor::ResultCode GetContacts(const UserId& userSecurityId, service::ContactRecords* contacts) = 0;
};

struct IContactEvents : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x926e1d48;

    /// Comes on a thread of the pipeline's, with no lock held.
    virtual qor::ResultCode OnContactsChanged(const UserId& userSecurityId) = 0;
};

struct IContactEventsSubscription : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xc3b7a992;

    virtual qor::ResultCode Subscribe(IContactEvents* subscriber) = 0;
    virtual qor::ResultCode Unsubscribe(IContactEvents* subscriber) = 0;
};

struct ISocialNetworkControlManager : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x671362e3;

    /// Users who are no longer listed keep their context. A failure leaves the users before it changed.
    virtual qor::ResultCode SetSettings(const Settings& settings) = 0;

    /// Appends one record for each user ever met, in the order of their ids.
    virtual qor::ResultCode GetContexts(Contexts* contexts) = 0;
};

struct ISocialNetworkControl : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x7a334cd6;

    virtual qor::ResultCode GetHttpSessionAnalyzerFactory(IHttpSessionAnalyzerFactory** factory) = 0;
    virtual qor::ResultCode GetContacts(IContacts** contacts) = 0;
    virtual qor::ResultCode GetContactEventsSubscription(IContactEventsSubscription** subscription) = 0;
    virtual qor::ResultCode GetManager(ISocialNetworkControlManager** manager) = 0;
};

struct ServiceComponents {
    qor::objptr_t<time_control::IDateTimeProvider> timeProvider;
    qor::objptr_t<sna_engine::IAnalysisEngine> analysisEngine;
    qor::objptr_t<service::IMessageCheckReportSender> messageCheckReportSender;
    qor::objptr_t<service::IKeywordsCheckReportSender> keywordsCheckReportSender;
    qor::objptr_t<service::IKeywordsCheckReportSender> personalInfoCheckReportSender;
    qor::objptr_t<service::ISocialNetworkControlServiceFactory> serviceFactory;
};

/// Class `class_id::SocialNetworkControlFactory`.
struct ISocialNetworkControlFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x660159a3;

    /// Of two contexts of one user, the first counts.
    virtual qor::ResultCode Create(const Settings& settings, const Contexts& contexts,
                                   const ServiceComponents& components, ISocialNetworkControl** control) = 0;
};

}  // namespace wd::social_network_control
