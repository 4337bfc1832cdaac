#pragma once

#include "api/key_word_service.h"
#include "api/social_network_control/context.h"
#include "api/social_network_control/reports.h"
#include "api/social_network_control/settings.h"
#include "api/time_control.h"

// The social-network service of one controlled user. Every operation may be called on any thread.

namespace wd::services::social_network_control {

using wd::social_network_control::SocialNetworkContext;

enum class MessageVerdict : uint32_t { Allow = 0, Block = 1 };

struct ISocialNetworkEventsAnalyzer : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xa76f175a;

    /// Learns from the message, judges it and reports it. A failure leaves `verdict` as it was. A forbidden
    /// message is blocked even if it cannot be reported.
    virtual qor::ResultCode AnalyzeMessage(const MessageRecord& message, MessageVerdict* verdict) = 0;

    /// `InvalidArgument` for an owner without an id.
    virtual qor::ResultCode AnalyzeProfile(const EventPropertyRecord& profileOwner) = 0;
};

struct IContacts : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xbeb9ffcf;

    /// Appends the accounts that are remembered, except the controlled user's own.
    virtual qor::ResultCode GetContacts(ContactRecords* contacts) = 0;
};

struct IContactEvents : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xabf444ff;

    /// Comes on a thread that analyses an event, with no lock held.
    virtual qor::ResultCode OnContactsChanged() = 0;
};

struct IContactEventsSubscription : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x942994f1;

    virtual qor::ResultCode Subscribe(IContactEvents* subscriber) = 0;
    virtual qor::ResultCode Unsubscribe(IContactEvents* subscriber) = 0;
};

struct ISocialNetworkControlServiceManager : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xeee4e1b1;

    /// Takes effect list by list. Whether events and reports are traced stays as it was at the creation.
    virtual qor::ResultCode SetSettings(const SocialNetworkControlSettings& settings) = 0;
    virtual qor::ResultCode GetContext(SocialNetworkContext* context) = 0;
};

struct ISocialNetworkControlService : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x6a12fe63;

    virtual qor::ResultCode GetEventsAnalyzer(ISocialNetworkEventsAnalyzer** eventsAnalyzer) = 0;
    virtual qor::ResultCode GetContacts(IContacts** contacts) = 0;
    virtual qor::ResultCode GetContactEventsSubscription(IContactEventsSubscription** subscription) = 0;
    virtual qor::ResultCode GetManager(ISocialNetworkControlServiceManager** manager) = 0;
};

/// None may be null. The service replaces the words of both session factories, so they must be two objects.
struct RequiredServices {
    qor::objptr_t<time_control::IDateTimeProvider> timeProvider;
    qor::objptr_t<key_word_control::IKeyWordControlSessionFactory> personalInfoSessionFactory;
    qor::objptr_t<key_word_control::IKeyWordControlSessionFactory> keywordsSessionFactory;
    qor::objptr_t<IMessageCheckReportSender> messageCheckReportSender;
    qor::objptr_t<IKeywordsCheckReportSender> keywordsCheckReportSender;
    qor::objptr_t<IKeywordsCheckReportSender> personalInfoCheckReportSender;
};

/// Class `class_id::SocialNetworkServiceFactory`.
struct ISocialNetworkControlServiceFactory : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xeff6daf1;

    virtual qor::ResultCode Create(const SocialNetworkControlSettings& settings, const SocialNetworkContext& context,
                                   const RequiredServices& services, const UserId& userSecurityId,
                                   ISocialNetworkControlService** service) = 0;
};

}  // namespace wd::services::social_network_control
