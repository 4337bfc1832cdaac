#pragma once

#include "api/http/scoped_filter_registrator.h"
#include "api/internet_usage_control.h"
#include "host/desktop/users.h"
#include "host/http/block_pages.h"

namespace host {

/// Drives internet usage control, which the task leaves to the product: makes the facade and its filters as soon as the
/// settings control somebody, runs the periodic check, and keeps the context across restarts.
class InternetTime : public Feature {
public:
    using Reason = wd::internet_usage_control::InternetUsageBlockReason;

    /// Tells the transcript.
    class Events : public Service<wd::internet_usage_control::IInternetUsageControlEventsSink> {
    public:
        explicit Events(Host& host) : transcript_(host.transcript), users_(host.Get<Users>()) {}

        qor::ResultCode InternetSessionStarted(const wd::UserId* user, const fc::GUID*, const DateTime*) override;
        qor::ResultCode BeforeInternetSessionEnded(const wd::UserId* user, const fc::GUID*, const DateTime* time,
                                                   const Reason* reason) override;
        qor::ResultCode InternetSessionEnded(const wd::UserId* user, const fc::GUID*, const DateTime* startTime,
                                             const DateTime*, Reason reason) override;
        qor::ResultCode InternetSessionBlocked(const wd::UserId* user, const fc::GUID*, const DateTime*,
                                               Reason reason) override;

    private:
        qor::ResultCode Tell(const wd::UserId& user, const std::string& event);

        Transcript& transcript_;
        const Users& users_;
    };

    explicit InternetTime(Host& host);

    void OnStart(const wd::parental_control::TaskSettings& settings) override { OnSettings(settings); }
    void OnSettings(const wd::parental_control::TaskSettings& settings) override;
    void OnStop() override;
    void ReleaseModuleObjects() override;

    Events events;
    BlockPages<wd::internet_usage_control::IResponseProviderLocator> pages;

private:
    struct Check : Service<qor::IRunnable> {
        explicit Check(InternetTime& owner) : owner(owner) {}
        void Run() override;

        InternetTime& owner;
    };

    struct Running {
        qor::objptr_t<wd::internet_usage_control::IInternetUsageControl> control;
        qor::objptr_t<wd::internet_usage_control::IInternetUsageControlManager> manager;
        wd::pipeline::ScopedFilterRegistrator requestFilter;
        wd::pipeline::ScopedFilterRegistrator responseFilter;
    };

    Running Launch(const wd::internet_usage_control::UserSettingsList& settings);

    Host& host_;
    Check check_{*this};

    std::mutex lock_;
    std::optional<Running> running_;
    wd::internet_usage_control::UserContextList savedContext_;
};

}  // namespace host
