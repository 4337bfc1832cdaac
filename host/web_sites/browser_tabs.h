#pragma once

#include "api/web_activity.h"
#include "host/http/pipeline.h"

namespace host {

namespace web_sessions = browser_integration::web_session_monitor;
namespace web_activity = wd::parental_control::web_activity;

/// A page in a browser. It is known by its number.
class Tab : public Service<web_sessions::IWebSession> {
public:
    Tab(uint32_t number, const qor::WString& url, const qor::WString& title = {})
        : number_(number), url_(url), title_(title) {}

    qor::ResultCode GetUrl(qor::WString* url) override;
    qor::ResultCode GetPageUrl(qor::WString* url) override { return GetUrl(url); }
    qor::ResultCode GetTitle(qor::WString* title) override;
    qor::ResultCode GetId(fc::GUID* id) override;

    /// There is none.
    qor::ResultCode GetPageData(qor::Bytes*) override {
        return pageData.Serve([] {});
    }

    Failable pageData;

private:
    const uint32_t number_;
    const qor::WString url_;
    const qor::WString title_;
};

/// The web-session monitor, and the product's report of web activity. Steps: "visit" and "closeTab".
class BrowserTabs : public Feature,
                    public Service<web_sessions::IWebSessionMonitor, web_activity::IRestrictionIgnoringEventSink> {
public:
    using Receiver = web_sessions::IWebSessionMonitorEvents2;
    using Event = qor::ResultCode (Receiver::*)(web_sessions::IWebSession*);

    explicit BrowserTabs(Host& host);

    /// Tells those who have subscribed for `user`. Any thread.
    void Notify(const User& user, Event event, Tab& tab) const;
    size_t SubscriptionCount() const;

    qor::ResultCode Subscribe(const wd::PrincipalId& user, Receiver* receiver) override;
    qor::ResultCode Unsubscribe(const wd::PrincipalId& user, Receiver* receiver) override;
    qor::ResultCode Publish(const web_activity::RestrictionIgnoringEvent* event) override;

    std::vector<std::string_view> StepKinds() const override { return {"visit", "closeTab"}; }
    Effect Read(const Field& step) override;
    void ReleaseModuleObjects() override;

private:
    using Subscription = std::pair<wd::PrincipalId, qor::objptr_t<Receiver>>;

    void Visit(const User& user, const std::string& url, const qor::WString& title);
    void CloseTab(const User& user);

    Transcript& transcript_;
    const Users& users_;
    Pipeline& pipeline_;
    std::map<const User*, Tab> frontTabs_;
    uint32_t lastNumber_ = 0;

    mutable std::mutex lock_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace host
