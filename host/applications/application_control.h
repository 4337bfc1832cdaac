#pragma once

#include "api/application_usage_control/product.h"
#include "host/applications/process_events.h"

namespace host {

namespace application_api = wd::parental_control::application_control;

/// The product's side of application control: it serves the module's three factories, writes the events to the
/// transcript, and answers block requests. Fields: "usageEvents" and "agreeToBlock".
class ApplicationControl : public Feature {
    Host& host_;  // before the sinks, which provide themselves

public:
    explicit ApplicationControl(Host& host);

    void Configure(const Field& scenario) override;

    /// Writes "chess", `what`, and then the end time and the restriction where the event has them.
    template <class Interface>
    struct Sink : Service<Interface> {
        Sink(ApplicationControl& owner, const char* what);
        qor::ResultCode Notify(const typename Interface::Event& event) override;

        ApplicationControl& owner;
        const char* const what;
    };

    Sink<application_api::IApplicationStartBlockedEventSink> blocked;
    Sink<application_api::IApplicationStartedEventSink> started;
    Sink<application_api::IApplicationStoppedEventSink> stopped;
    Sink<application_api::IApplicationWarningEventSink> warning;
    Sink<application_api::IApplicationFinalWarningEventSink> finalWarning;
    Sink<application_api::IApplicationWarningCancelledEventSink> warningCancelled;

    struct Resolver : Service<application_api::IHostRequestResolver> {
        explicit Resolver(ApplicationControl& owner) : owner(owner) {}
        qor::ResultCode Resolve(const application_api::BlockRequestContext&,
                                application_api::ResolverRequest* request) override;

        ApplicationControl& owner;
        std::atomic<bool> agreeToBlock = true;
    } resolver{*this};

    /// Reports `seconds` once, for whichever application is asked about next.
    struct AdditionalTime : Service<application_api::IAppAdditionalTimeUsedGetter> {
        qor::ResultCode GetAdditionalTimeUsed(const uint64_t&, const wd::PrincipalId&, Duration* used) override {
            return Serve([&] { *used = std::chrono::seconds(seconds.exchange(0)); });
        }

        std::atomic<uint32_t> seconds = 0;
    } additionalTime;

private:
    std::string NameOf(uint64_t applicationId) const;

    bool usageEvents_ = false;
};

}  // namespace host
