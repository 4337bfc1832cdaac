#include "services/sna/sn_control/sn_control_service.h"

#include <unordered_set>

#include "platform/unicode.h"
#include "qor/event_dispatcher.h"
#include "services/sna/sn_control/report_decorators.h"
#include "services/sna/sn_control/sn_events_analyzer.h"

namespace wd::services::social_network_control {
namespace {

using key_word_control::IKeyWordControlManager;
using key_word_control::KeyWordInfo;
using key_word_control::KeyWords;
using Settings = SocialNetworkControlSettings;

class ContactEventsSubscription
    : public qor::SimpleObjectBase<IContactEvents, qor::EventDispatcher<IContactEventsSubscription, IContactEvents>> {
public:
    qor::ResultCode OnContactsChanged() override { return NotifySubscribers(&IContactEvents::OnContactsChanged); }
};

class Contacts : public qor::ObjectBase<IContacts> {
public:
    Contacts(qor::IServiceLocator* locator, std::shared_ptr<const UsersBase> users)
        : ObjectBase(locator), users_(std::move(users)) {}

    qor::ResultCode GetContacts(ContactRecords* contacts) override {
        return Boundary([&] {
            qor::Check(contacts);
            users_->GetContacts(*contacts);
        });
    }

private:
    const std::shared_ptr<const UsersBase> users_;
};

KeyWordInfo AsKeyWord(const qor::WString& word) {
    return {.keyWord = word};
}

KeyWordInfo AsKeyWord(const PersonalInfoEntry& entry) {
    return {.keyWord = entry.personalInfo, .alias = entry.description};
}

/// Of words that differ only in case the first is taken, as the search would refuse the whole list for a repeat.
template <class Entry>
void SetWords(IKeyWordControlManager& search, const qor::Vector<Entry>& entries) {
    KeyWords words;
    std::unordered_set<qor::WString> seen;
    for (const Entry& entry : entries) {
        KeyWordInfo word = AsKeyWord(entry);
        qor::WString lowerCase = word.keyWord;
        std::ranges::transform(lowerCase, lowerCase.begin(), platform::ToLower);
        if (seen.insert(std::move(lowerCase)).second) words.push_back(std::move(word));
    }
    qor::CheckResult(search.SetSettings({.keyWords = std::move(words)}));
}

/// The components that the settings reach, or that the context is made of.
struct Managers {
    void SetForbiddenWords(const Settings& settings) const {
        SetWords(*personalInfo, settings.forbiddenPersonalInfo);
        SetWords(*keywords, settings.forbiddenKeywords);
    }

    std::shared_ptr<ContactsChecker> contactsChecker;
    std::shared_ptr<IEmailsDictionary> emails;
    std::shared_ptr<IMessageChainsDictionary> messageChains;
    std::shared_ptr<MessageChecker> messageChecker;
    std::shared_ptr<ISentReportsDictionary> sentReports;
    std::shared_ptr<IUsersDictionary> users;
    qor::objptr_t<IKeyWordControlManager> personalInfo;
    qor::objptr_t<IKeyWordControlManager> keywords;
};

class SocialNetworkControlService
    : public qor::ObjectBase<ISocialNetworkControlService, ISocialNetworkControlServiceManager> {
public:
    SocialNetworkControlService(qor::IServiceLocator* locator, const Settings& settings,
                                const SocialNetworkContext& context, const RequiredServices& services,
                                UserId userSecurityId)
        : ObjectBase(locator), userSecurityId_(std::move(userSecurityId)) {
        const TimeProviderWrapper time(services.timeProvider);
        LoadDictionaries(settings, context, time);
        const auto users = CreateUsersBase();
        CreateCheckers(settings, services);

        eventsAnalyzer_ = qor::CreateSimpleObject<SocialNetworkEventsAnalyzer>(
            locator, MessageFactory(users, managers_.messageChains), users, managers_.messageChecker,
            ReportsSender(userSecurityId_, CreateReportChains(settings, services), time));
        if (settings.canWritePersonalInfoToTraces) {
            eventsAnalyzer_ =
                qor::CreateSimpleObject<SocialNetworkEventsTracer>(locator, userSecurityId_, eventsAnalyzer_);
        }
        contacts_ = qor::CreateSimpleObject<Contacts>(locator, users);
    }

    qor::ResultCode GetEventsAnalyzer(ISocialNetworkEventsAnalyzer** eventsAnalyzer) override {
        return HandOut(*eventsAnalyzer_, eventsAnalyzer, "eventsAnalyzer != 0");
    }

    qor::ResultCode GetContacts(IContacts** contacts) override {
        return HandOut(*contacts_, contacts, "contacts != 0");
    }

    qor::ResultCode GetContactEventsSubscription(IContactEventsSubscription** contactEventsSubscription) override {
        return HandOut(*contactEvents_, contactEventsSubscription, "contactEventsSubscription != 0");
    }

    qor::ResultCode GetManager(ISocialNetworkControlServiceManager** manager) override {
        return HandOut(*this, manager, "manager != 0");
    }

    qor::ResultCode SetSettings(const Settings& settings) override {
        return Boundary([&] {
            QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "Social network control settings is being updated";
            PrintSettings(Tracer(), userSecurityId_, settings);
            managers_.contactsChecker->SetLists(settings.blackListOfUsers, settings.whiteListOfUsers);
            managers_.emails->SetLimit(settings.maximumNumberOfEmailsInDictionary);
            managers_.messageChains->SetLimit(settings.maximumNumberOfMessageChainsInDictionary);
            managers_.messageChecker->SetSettings(settings.contactsCheckingMode);
            managers_.sentReports->SetLimit(settings.maximumNumberOfSentReportsInDictionary);
            managers_.users->SetLimit(settings.maximumNumberOfUsersInDictionary);
            managers_.SetForbiddenWords(settings);
        });
    }

    qor::ResultCode GetContext(SocialNetworkContext* context) override {
        return Boundary([&] {
            qor::Check(context);
            context->emails = managers_.emails->Export();
            context->messageChains = managers_.messageChains->Export();
            context->sentReports = managers_.sentReports->Export();
            context->users = managers_.users->Export();  // last, so that it has those whom the others name
        });
    }

private:
    void LoadDictionaries(const Settings& settings, const SocialNetworkContext& context,
                          const TimeProviderWrapper& time) {
        managers_.users = MakeUsersDictionary(settings.maximumNumberOfUsersInDictionary, context.users, time);
        managers_.emails =
            MakeEmailsDictionary(settings.maximumNumberOfEmailsInDictionary, context.emails, *managers_.users, time);
        managers_.messageChains = MakeMessageChainsDictionary(settings.maximumNumberOfMessageChainsInDictionary,
                                                              context.messageChains, *managers_.users, time);
        managers_.sentReports =
            MakeSentReportsDictionary(settings.maximumNumberOfSentReportsInDictionary, context.sentReports, time);
    }

    std::shared_ptr<UsersBase> CreateUsersBase() const {
        auto users = std::make_shared<UsersBase>(contactEvents_, managers_.emails, managers_.users);
        managers_.users->SetChangeEventsSink(users);
        managers_.emails->SetChangeEventsSink(users);
        return users;
    }

    void CreateCheckers(const Settings& settings, const RequiredServices& services) {
        managers_.contactsChecker =
            std::make_shared<ContactsChecker>(settings.blackListOfUsers, settings.whiteListOfUsers);
        managers_.personalInfo = qor::query_interface_cast<IKeyWordControlManager>(services.personalInfoSessionFactory);
        managers_.keywords = qor::query_interface_cast<IKeyWordControlManager>(services.keywordsSessionFactory);
        qor::Check(managers_.personalInfo && managers_.keywords);
        managers_.SetForbiddenWords(settings);
        managers_.messageChecker =
            std::make_shared<MessageChecker>(settings.contactsCheckingMode, managers_.contactsChecker,
                                             services.personalInfoSessionFactory, services.keywordsSessionFactory);
    }

    ReportsSender::Senders CreateReportChains(const Settings& settings, const RequiredServices& services) const {
        const auto chain = [&]<class Report>(const char* name, qor::objptr_t<IReportSender<Report>> sender) {
            if (settings.canWritePersonalInfoToTraces) {
                sender = qor::CreateSimpleObject<ReportsTracer<Report>>(Locator(), name, sender);
            }
            return qor::CreateSimpleObject<ReportsDeduplicator<Report>>(Locator(), managers_.sentReports, sender);
        };
        return {chain("Message", services.messageCheckReportSender),
                chain("Keywords", services.keywordsCheckReportSender),
                chain("Personal Info", services.personalInfoCheckReportSender)};
    }

    template <class Interface>
    qor::ResultCode HandOut(std::type_identity_t<Interface>& object, Interface** out, const char* check,
                            std::source_location where = std::source_location::current()) const {
        if (!out) {
            qor::TraceFailedCheck(Tracer(), check, where);
            return qor::result::InvalidArgument;
        }
        *out = qor::objptr_t<Interface>(&object).detach();
        return qor::result::Ok;
    }

    // All are fixed once the constructor has run.
    const UserId userSecurityId_;
    qor::objptr_t<ISocialNetworkEventsAnalyzer> eventsAnalyzer_;
    qor::objptr_t<IContacts> contacts_;
    const qor::objptr_t<ContactEventsSubscription> contactEvents_ =
        qor::CreateSimpleObject<ContactEventsSubscription>();
    Managers managers_;
};

void Require(bool condition, std::source_location where = std::source_location::current()) {
    if (!condition)
        throw qor::ResultCodeException(qor::result::InvalidArgument, u"a service or an argument is missing", where);
}

void CheckRequiredServices(const RequiredServices& services) {
    Require(services.timeProvider != nullptr);
    Require(services.personalInfoSessionFactory && services.keywordsSessionFactory);
    Require(services.personalInfoSessionFactory != services.keywordsSessionFactory);
    Require(services.messageCheckReportSender != nullptr);
    Require(services.keywordsCheckReportSender && services.personalInfoCheckReportSender);
}

class SocialNetworkControlServiceFactory : public qor::ObjectBase<ISocialNetworkControlServiceFactory> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode Create(const Settings& settings, const SocialNetworkContext& context,
                           const RequiredServices& services, const UserId& userSecurityId,
                           ISocialNetworkControlService** service) override {
        if (!service) {
            qor::TraceFailedCheck(Tracer(), "service != 0");
            return qor::result::InvalidArgument;
        }
        return Boundary([&] {
            CheckRequiredServices(services);
            Require(!userSecurityId.empty());
            QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "Social network control service is being created";
            PrintSettings(Tracer(), userSecurityId, settings);
            *service = qor::CreateSimpleObject<SocialNetworkControlService>(Locator(), settings, context, services,
                                                                            userSecurityId)
                           .detach();
        });
    }
};

}  // namespace

qor::ResultCode GetSocialNetworkControlServiceFactoryObjectFactory(qor::IServiceLocator* locator,
                                                                   qor::IObjectFactory** out) {
    return qor::GetObjectFactory<SocialNetworkControlServiceFactory>(locator, out);
}

}  // namespace wd::services::social_network_control
