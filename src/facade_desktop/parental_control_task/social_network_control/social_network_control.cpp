#include "facade_desktop/parental_control_task/social_network_control/social_network_control.h"

#include "facade_desktop/parental_control_task/social_network_control/report_senders.h"

namespace wd::parental_control::social_network_control {
namespace {

using facade::IFilterFactoryProvider;
using facade::ISocialNetworkControl;
using facade::ISocialNetworkControlFactory;
using facade::ISocialNetworkControlManager;

constexpr uint32_t RequestFilterId = 0x7acc129d;
constexpr uint32_t ResponseFilterId = 0xeec61325;
constexpr uint32_t FilterValue = 10;

/// The task does nothing about a change of contacts.
class ContactEventsSink : public qor::SimpleObjectBase<facade::IContactEvents> {
public:
    qor::ResultCode OnContactsChanged(const UserId&) override { return qor::result::Ok; }
};

service::ContactRecords CollectContacts(ISocialNetworkControl& control, const facade::Settings& settings) {
    const auto source = qor::Fetch(control, &ISocialNetworkControl::GetContacts);
    service::ContactRecords contacts;
    for (const auto& user : settings) qor::CheckResult(source->GetContacts(user.userSecurityId, &contacts));
    return contacts;
}

}  // namespace

SocialNetworkControl::SocialNetworkControl(qor::IServiceLocator* locator,
                                           std::shared_ptr<BrenmarReports> keywordReports,
                                           std::shared_ptr<BrenmarHttpMsgReports> messageReports)
    : ObjectRootEx(locator),
      keywordReports_(std::move(keywordReports)),
      messageReports_(std::move(messageReports)),
      contactEventsSink_(qor::CreateSimpleObject<ContactEventsSink>()) {}

void SocialNetworkControl::Start(const facade::Settings& settings, facade::Contexts context,
                                 const ConnectionFilterRegistration& connectionFilter) {
    const qor::sync::LockGuard guard(lock_);
    context_ = std::move(context);
    if (!settings.empty()) StartServices(settings, connectionFilter);
    started_ = true;
}

void SocialNetworkControl::SetSettings(const facade::Settings& settings,
                                       const ConnectionFilterRegistration& connectionFilter) {
    const qor::sync::LockGuard guard(lock_);
    if (!started_) return;
    if (settings.empty()) return StopServices();
    if (!facade_) return StartServices(settings, connectionFilter);

    qor::CheckResult(Manager()->SetSettings(settings));
    if (connectionFilter != registrations_.connectionFilter)
        registrations_ = RegisterFilters(*facade_, connectionFilter);
}

facade::Contexts SocialNetworkControl::Stop() {
    const qor::sync::LockGuard guard(lock_);
    StopServices();
    started_ = false;
    return context_;
}

facade::Contexts SocialNetworkControl::GetContext() const {
    const qor::sync::LockGuard guard(lock_);
    if (facade_) return qor::Fetch(*Manager(), &ISocialNetworkControlManager::GetContexts);
    return started_ ? context_ : facade::Contexts();
}

void SocialNetworkControl::StartServices(const facade::Settings& settings,
                                         const ConnectionFilterRegistration& connectionFilter) {
    const facade::ServiceComponents components = CreateRequiredServices();
    auto control = qor::Fetch(*qor::GetInterface<ISocialNetworkControlFactory>(Locator()),
                              &ISocialNetworkControlFactory::Create, settings, context_, components);
    Registrations registrations = RegisterFilters(*control, connectionFilter);
    qor::Fetch(*control, &ISocialNetworkControl::GetContactEventsSubscription)->Subscribe(contactEventsSink_.get());

    contacts_ = CollectContacts(*control, settings);
    registrations_ = std::move(registrations);
    facade_ = std::move(control);
}

void SocialNetworkControl::StopServices() {
    if (!facade_) return;
    context_ = GetContext();
    registrations_ = {};
    facade_.reset();
}

facade::ServiceComponents SocialNetworkControl::CreateRequiredServices() const {
    facade::ServiceComponents components;
    components.messageCheckReportSender = qor::CreateSimpleObject<MessageCheckReportSender>(Locator(), messageReports_);
    components.keywordsCheckReportSender = qor::CreateSimpleObject<KeywordReportSender>(Locator(), keywordReports_);
    components.personalInfoCheckReportSender =
        qor::CreateSimpleObject<PersonalInfoReportSender>(Locator(), keywordReports_);
    components.serviceFactory = qor::GetInterface<service::ISocialNetworkControlServiceFactory>(Locator());
    components.analysisEngine = qor::GetInterface<sna_engine::IAnalysisEngine>(Locator());
    components.timeProvider = qor::GetInterface<time_control::IDateTimeProvider>(Locator());
    return components;
}

SocialNetworkControl::Registrations SocialNetworkControl::RegisterFilters(
    ISocialNetworkControl& control, const ConnectionFilterRegistration& connectionFilter) const {
    const auto analyzers = qor::Fetch(control, &ISocialNetworkControl::GetHttpSessionAnalyzerFactory);
    const auto provider = qor::GetInterface<IFilterFactoryProvider>(Locator());
    const auto registered = [&](uint32_t filterId, auto getFactory) {
        const auto factory = qor::Fetch(*provider, getFactory, analyzers);
        return pipeline::ScopedFilterRegistrator(Locator(), {filterId, pipeline::FilterMode::Content, FilterValue},
                                                 factory.get(), connectionFilter);
    };
    return {connectionFilter, registered(RequestFilterId, &IFilterFactoryProvider::GetRequestFilterFactory),
            registered(ResponseFilterId, &IFilterFactoryProvider::GetResponseFilterFactory)};
}

qor::objptr_t<ISocialNetworkControlManager> SocialNetworkControl::Manager() const {
    return qor::Fetch(*facade_, &ISocialNetworkControl::GetManager);
}

}  // namespace wd::parental_control::social_network_control
