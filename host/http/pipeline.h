#pragma once

#include "host/core/host.h"
#include "host/desktop/processes.h"
#include "host/http/filter_session.h"
#include "host/http/url_formatter.h"
#include "qor/system/sync/snapshot.h"

namespace host {

/// The HTTP pipeline, with its registry of filters. Each filter in turn sees a whole message, so nothing reaches the
/// program before the last filter has spoken. Steps: "get" and "post".
class Pipeline : public Feature, public Service<wd::pipeline::IFilterRegistry, wd::pipeline::IFilterRegistrar> {
public:
    template <class Factory>
    struct Registration {
        uint64_t cookie;
        wd::pipeline::FilterRegistrationInfo info;
        qor::objptr_t<Factory> factory;
        ConnectionFilter connectionFilter;
    };

    /// In the order in which they run: by mode, then by value, then by age.
    struct Registrations {
        std::vector<Registration<wd::pipeline::IRequestFilterFactory>> requests;
        std::vector<Registration<wd::pipeline::IResponseFilterFactory>> responses;
    };

    explicit Pipeline(Host& host);

    /// Sends `request` to a server that will give `response`. Any thread.
    Exchange Send(uint32_t processId, Request request, Response response = Response::Page());

    /// The same from the user's "browser", which is launched if it does not run.
    Exchange Send(const User& user, Request request, Response response = Response::Page());

    /// Does that, and tells the transcript.
    Exchange Browse(const User& user, const Request& request, const Response& response = Response::Page());

    std::shared_ptr<const Registrations> Registered() const { return registrations_.Get(); }

    qor::ResultCode GetRegistrar(IFilterRegistrar** registrar) override;
    qor::ResultCode RegisterRequestFilterFactory(const wd::pipeline::FilterRegistrationInfo& info,
                                                 wd::pipeline::IRequestFilterFactory* factory,
                                                 const ConnectionFilter* connectionFilter, uint64_t* cookie) override;
    qor::ResultCode RegisterResponseFilterFactory(const wd::pipeline::FilterRegistrationInfo& info,
                                                  wd::pipeline::IResponseFilterFactory* factory,
                                                  const ConnectionFilter* connectionFilter, uint64_t* cookie) override;
    qor::ResultCode UnregisterRequestFilterFactory(uint64_t cookie) override;
    qor::ResultCode UnregisterResponseFilterFactory(uint64_t cookie) override;

    std::vector<std::string_view> StepKinds() const override { return {"get", "post"}; }
    Effect Read(const Field& step) override;
    void ReleaseModuleObjects() override { registrations_.Set({}); }

    /// Breaks the registration of response filters alone.
    Failable responseRegistration;

private:
    template <class Factory>
    qor::ResultCode Register(std::vector<Registration<Factory>> Registrations::*side, Registration<Factory> entry,
                             uint64_t* cookie);
    template <class Side>
    qor::ResultCode Unregister(Side Registrations::*side, uint64_t cookie);

    Host& host_;
    Processes& processes_;
    Application& browser_;
    ResponseGenerator generator_;
    UrlFormatter formatter_;
    qor::sync::Snapshot<Registrations> registrations_;
    std::atomic<uint64_t> lastCookie_ = 0;
};

/// What became of `sent`, which the server was to answer with `served`: "block page (black list)".
std::string DescribeOutcome(const Exchange& exchange, const Request& sent, const Response& served);

}  // namespace host
