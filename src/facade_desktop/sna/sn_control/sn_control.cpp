#include "facade_desktop/sna/sn_control/sn_control.h"

#include "facade_desktop/sna/sn_control/http_session_analyzer_factory.h"
#include "qor/event_dispatcher.h"

namespace wd::social_network_control {
namespace {

class EventsDispatcher
    : public qor::SimpleObjectBase<IContactEvents, qor::EventDispatcher<IContactEventsSubscription, IContactEvents>> {
public:
    qor::ResultCode OnContactsChanged(const UserId& userSecurityId) override {
        return NotifySubscribers(&IContactEvents::OnContactsChanged, userSecurityId);
    }
};

class SocialNetworkControl : public qor::ObjectBase<ISocialNetworkControl, ISocialNetworkControlManager, IContacts> {
public:
    SocialNetworkControl(qor::IServiceLocator* locator, const Settings& settings, const Contexts& contexts,
                         const ServiceComponents& components)
        : ObjectBase(locator),
          contactEvents_(qor::CreateSimpleObject<EventsDispatcher>()),
          users_(std::make_shared<PerUserServices>(UserServiceFactory(locator, components, contactEvents_), settings,
                                                   contexts)),
          analyzerFactory_(
              qor::CreateSimpleObject<HttpSessionAnalyzerFactory>(locator, components.analysisEngine, users_)) {}

    qor::ResultCode GetHttpSessionAnalyzerFactory(IHttpSessionAnalyzerFactory** out) override {
        return HandOut(*analyzerFactory_, out);
    }

    qor::ResultCode GetContacts(IContacts** out) override { return HandOut(*this, out); }

    qor::ResultCode GetContactEventsSubscription(IContactEventsSubscription** out) override {
        return HandOut(*contactEvents_, out);
    }

    qor::ResultCode GetManager(ISocialNetworkControlManager** out) override { return HandOut(*this, out); }

    qor::ResultCode SetSettings(const Settings& settings) override {
        return Boundary([&] { users_->SetSettings(settings); });
    }

    qor::ResultCode GetContexts(Contexts* contexts) override {
        return Boundary([&] {
            qor::Check(contexts);
            users_->GetContexts(*contexts);
        });
    }

    qor::ResultCode GetContacts(const UserId& userSecurityId, service::ContactRecords* contacts) override {
        return Boundary([&] { return users_->GetContacts(userSecurityId)->GetContacts(contacts); });
    }

private:
    template <class Interface>
    qor::ResultCode HandOut(std::type_identity_t<Interface>& object, Interface** out) const {
        return Boundary([&] {
            qor::Check(out);
            *out = qor::objptr_t<Interface>(&object).detach();
        });
    }

    const qor::objptr_t<EventsDispatcher> contactEvents_;
    const std::shared_ptr<PerUserServices> users_;
    const qor::objptr_t<IHttpSessionAnalyzerFactory> analyzerFactory_;
};

class SocialNetworkControlFactory : public qor::ObjectBase<ISocialNetworkControlFactory> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode Create(const Settings& settings, const Contexts& contexts, const ServiceComponents& components,
                           ISocialNetworkControl** out) override {
        return Boundary([&] {
            qor::Check(out && components.analysisEngine && components.serviceFactory);
            *out = qor::CreateSimpleObject<SocialNetworkControl>(Locator(), settings, contexts, components).detach();
        });
    }
};

}  // namespace

qor::ResultCode GetSocialNetworkControlFactoryObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<SocialNetworkControlFactory>(locator, out);
}

}  // namespace wd::social_network_control
