/*
 * Connects the module's application control to the transcript. The constructor offers the sinks,
 * the resolver and the factories to the locator; from then on each event arrives at a Sink, which
 * builds one line from the application's name, its fixed text and the Details overload for the
 * event's type. Block requests take their own path through Resolver, which both answers and
 * records them. The scenario's flags are read by Configure and used later, when a factory is
 * constructed or a request comes in.
 */
#include "host/applications/application_control.h"

#include "api/application_usage_control/facade.h"
#include "host/scenario/field.h"
#include "host/storage/data_storage.h"

namespace host {
namespace {

using namespace application_api;
namespace facade = wd::application_usage_control;
namespace ratings = wd::app_content_categorizer_facade::deterministic;

std::string Because(Restriction restriction) {
    // The position is the value of the Restriction, and 0 adds nothing to the line. A value past 7
    // makes `at` throw, so a new restriction needs its text here, in the same place as in the
    // enumeration.
    constexpr std::array Names = {"",         " (black list)", " (daily limit)", " (schedule)",
                                  " (break)", " (age rating)", " (content)",     " (category)"};
    return Names.at(static_cast<size_t>(restriction));
}

std::string Because(ApplicationBlockReason reason) {
    using enum Restriction;
    // Block reasons are numbered differently from restrictions: they start with BlackList at 0,
    // and ContentCategory comes before AgeRating. Reason 4 therefore becomes ContentCategory, and
    // the other overload finds its text.
    constexpr std::array Restrictions = {BlackList,       DailyLimit, Schedule,           Break,
                                         ContentCategory, AgeRating,  ApplicationCategory};
    return Because(Restrictions.at(static_cast<size_t>(reason)));
}

// Taken for events that fit neither of the richer types below; their line ends after `what`.
std::string Details(const ApplicationEventData&) {
    return "";
}

std::string Details(const ApplicationRestrictedEventData& event) {
    return Because(event.restriction);
}

std::string Details(const ApplicationEndingEventData& event) {
    return FormatTime(event.endTime) + Because(event.restriction);
}

}  // namespace

template <class Interface>
ApplicationControl::Sink<Interface>::Sink(ApplicationControl& owner, const char* what) : owner(owner), what(what) {
    // Runs while the owner is still being constructed, so it may use nothing of the owner but
    // `host_`, which is initialised first.
    owner.host_.locator.template Provide<Interface>(*this);
}

template <class Interface>
qor::ResultCode ApplicationControl::Sink<Interface>::Notify(const typename Interface::Event& event) {
    return this->Serve([&] {
        Host& host = owner.host_;
        // Leaves before the names are looked up and the text is put together, as nobody would read
        // them.
        if (host.transcript.IsMuted()) return;
        // A blocked event for chess with the restriction at position 1 gives "chess is blocked
        // (black list)".
        host.transcript.Add(host.Get<Users>().NameOf(event.userId),
                            owner.NameOf(event.applicationId) + what + Details(event));
    });
}

ApplicationControl::ApplicationControl(Host& host)
    : host_(host),
      blocked(*this, " is blocked"),
      started(*this, " is in use"),
      stopped(*this, " is no longer in use"),
      warning(*this, ": warning, closes at "),
      finalWarning(*this, ": final warning, closes at "),
      warningCancelled(*this, ": warning withdrawn") {
    host.Get<ProcessEvents>();
    host.Get<DataStorage>();
    Locator& locator = host.locator;
    locator.Provide<IHostRequestResolver>(resolver);
    locator.Provide<IAppAdditionalTimeUsedGetter>(additionalTime);

    locator.ProvideModuleClass<facade::service::IApplicationUsageControlFactory>(
        wd::class_id::ApplicationUsageServiceFactory);
    locator.ProvideModuleClass<facade::IApplicationUsageControlFactory>(
        wd::class_id::ApplicationUsageControlFactory, 0, [this](qor::IObject& factory) {
            using Construct = facade::IApplicationUsageControlFactoryConstruct;
            // The flag is read when this callback runs, not when it is registered, so what
            // Configure has set by then counts.
            qor::CheckResult(qor::query_interface_cast<Construct>(&factory)->Construct(&usageEvents_));
        });
    locator.ProvideModuleClass<ratings::IAppContentCategorizerFactory>(
        wd::class_id::ApplicationContentCategorizerFactory, 0, [](qor::IObject& factory) {
            const ratings::ConstructParameters defaults;
            qor::CheckResult(qor::query_interface_cast<ratings::IConstruct>(&factory)->Construct(&defaults));
        });
}

void ApplicationControl::Configure(const Field& scenario) {
    usageEvents_ = scenario["usageEvents"].Flag(false);
    resolver.agreeToBlock = scenario["agreeToBlock"].Flag(true);
}

qor::ResultCode ApplicationControl::Resolver::Resolve(const BlockRequestContext&, ResolverRequest* request) {
    return Serve([&] {
        // The payload is untyped, and the type id is what makes the cast below valid. Other
        // requests are turned down before their payload is touched.
        if (request->requestType != ApplicationBlockRequest::typeId) return qor::result::NotSupported;
        auto& block = *static_cast<ApplicationBlockRequest*>(request->payload);
        // The atomic is read once and the line below prints the stored answer, so the transcript
        // agrees with what the module gets even if the setting changes meanwhile.
        block.answer = agreeToBlock;
        Host& host = owner.host_;
        host.transcript.Add(host.Get<Users>().NameOf(block.userId), owner.NameOf(block.applicationId) + ": close at " +
                                                                        FormatTime(block.time) + Because(block.reason) +
                                                                        "?  ->  " + (block.answer ? "yes" : "no"));
        return qor::result::Ok;
    });
}

std::string ApplicationControl::NameOf(uint64_t applicationId) const {
    const auto applications = host_.Get<Catalogue>().Applications();
    // The ids are compared through the pointers in the list. An id that is not in the catalogue,
    // say 42, is written as "application 42".
    const auto found = std::ranges::find(applications, applicationId, &Application::id);
    return found != applications.end() ? (*found)->name : "application " + std::to_string(applicationId);
}

}  // namespace host
