#include "facade_desktop/sna/sn_control/user.h"

#include "api/module.h"
#include "qor/object.h"

namespace wd::social_network_control {
namespace {

using Manager = service::ISocialNetworkControlServiceManager;

class UserEventsSink : public qor::ObjectBase<service::IContactEvents> {
public:
    UserEventsSink(qor::IServiceLocator* locator, qor::objptr_t<social_network_control::IContactEvents> events,
                   UserId userSecurityId)
        : ObjectBase(locator), events_(std::move(events)), userSecurityId_(std::move(userSecurityId)) {}

    qor::ResultCode OnContactsChanged() override {
        return Boundary([&] { return events_->OnContactsChanged(userSecurityId_); });
    }

private:
    const qor::objptr_t<social_network_control::IContactEvents> events_;
    const UserId userSecurityId_;
};

class DummySocialNetworkEventsAnalyzer : public qor::SimpleObjectBase<service::ISocialNetworkEventsAnalyzer> {
public:
    qor::ResultCode AnalyzeMessage(const MessageRecord&, service::MessageVerdict* verdict) override {
        *verdict = service::MessageVerdict::Allow;
        return qor::result::Ok;
    }

    qor::ResultCode AnalyzeProfile(const EventPropertyRecord&) override { return qor::result::Ok; }
};

class DummyContacts : public qor::SimpleObjectBase<service::IContacts> {
public:
    qor::ResultCode GetContacts(service::ContactRecords*) override { return qor::result::Ok; }
};

qor::objptr_t<Manager> ManagerOf(service::ISocialNetworkControlService& service) {
    return qor::Fetch(service, &service::ISocialNetworkControlService::GetManager);
}

}  // namespace

qor::objptr_t<service::ISocialNetworkControlService> UserServiceFactory::CreateUserService(
    const UserSettings& user, const SocialNetworkContext& context) const {
    const auto createSearch = [&] {
        return qor::CreateInstanceByClassId<services::key_word_control::IKeyWordControlSessionFactory>(
            locator_.get(), class_id::KeyWordSessionFactory);
    };
    const service::RequiredServices required{
        .timeProvider = components_.timeProvider,
        .personalInfoSessionFactory = createSearch(),
        .keywordsSessionFactory = createSearch(),
        .messageCheckReportSender = components_.messageCheckReportSender,
        .keywordsCheckReportSender = components_.keywordsCheckReportSender,
        .personalInfoCheckReportSender = components_.personalInfoCheckReportSender};
    auto created = qor::Fetch(*components_.serviceFactory, &service::ISocialNetworkControlServiceFactory::Create,
                              user.settings, context, required, user.userSecurityId);

    const auto sink = qor::CreateSimpleObject<UserEventsSink>(locator_.get(), contactEvents_, user.userSecurityId);
    const auto events = qor::Fetch(*created, &service::ISocialNetworkControlService::GetContactEventsSubscription);
    qor::CheckResult(events->Subscribe(sink.get()));
    return created;
}

void User::ApplySettings(const UserSettings& user, const UserServiceFactory& services) {
    if (const auto* controlled = std::get_if<ControlledUser>(&state_)) {
        qor::CheckResult(ManagerOf(*controlled->service)->SetSettings(user.settings));
    } else {
        state_ = ControlledUser{services.CreateUserService(user, std::get<UncontrolledUser>(state_).context)};
    }
}

void User::Disable() {
    if (std::holds_alternative<ControlledUser>(state_)) state_ = UncontrolledUser{GetContext()};
}

SocialNetworkContext User::GetContext() const {
    const auto* controlled = std::get_if<ControlledUser>(&state_);
    if (!controlled) return std::get<UncontrolledUser>(state_).context;
    return qor::Fetch(*ManagerOf(*controlled->service), &Manager::GetContext);
}

qor::objptr_t<service::ISocialNetworkEventsAnalyzer> User::GetEventsAnalyzer() const {
    const auto* controlled = std::get_if<ControlledUser>(&state_);
    if (!controlled) return qor::CreateSimpleObject<DummySocialNetworkEventsAnalyzer>();
    return qor::Fetch(*controlled->service, &Service::GetEventsAnalyzer);
}

qor::objptr_t<service::IContacts> User::GetContacts() const {
    const auto* controlled = std::get_if<ControlledUser>(&state_);
    if (!controlled) return qor::CreateSimpleObject<DummyContacts>();
    return qor::Fetch(*controlled->service, &Service::GetContacts);
}

}  // namespace wd::social_network_control
