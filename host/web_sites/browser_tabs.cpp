#include "host/web_sites/browser_tabs.h"

#include "host/scenario/field.h"
#include "host/task/publisher.h"
#include "host/web_sites/custom_urls.h"
#include "host/web_sites/pages.h"
#include "qor/text/cast.h"

namespace host {
namespace {

using namespace web_activity;
using qor::text::WideToStdString;

/// `http://a.example/ "Title"; allowed 3; denied 22, 28`
template <class Event>
std::string DescribePage(const Event& event) {
    std::string text = WideToStdString(event.url);
    if (!event.resourceTitle.empty()) text += " \"" + WideToStdString(event.resourceTitle) + "\"";
    for (const auto& [label, ids] : {std::pair("; allowed ", &event.allowedContentCategories),
                                     std::pair("; denied ", &event.deniedContentCategories),
                                     std::pair("; strictly denied ", &event.strictDeniedContentCategories)}) {
        if (!ids->empty()) text += label + ListIds(*ids);
    }
    return text;
}

std::string NameOfTab(const fc::GUID& id) {
    return "tab " + std::to_string(id.data1);
}

}  // namespace

qor::ResultCode Tab::GetUrl(qor::WString* url) {
    return Serve([&] { *url = url_; });
}

qor::ResultCode Tab::GetTitle(qor::WString* title) {
    return Serve([&] { *title = title_; });
}

qor::ResultCode Tab::GetId(fc::GUID* id) {
    return Serve([&] { *id = {.data1 = number_}; });
}

BrowserTabs::BrowserTabs(Host& host)
    : transcript_(host.transcript), users_(host.Get<Users>()), pipeline_(host.Get<Pipeline>()) {
    host.locator.Provide<IWebSessionMonitor>(*this);
    host.locator.Provide<IRestrictionIgnoringEventSink>(*this);
    host.Get<Publisher>().On<WebActivityEvent>([this](const WebActivityEvent& event) {
        if (transcript_.IsMuted()) return;
        transcript_.Add(users_.NameOf(event.userId), "activity in " + NameOfTab(event.activityId) + ": " +
                                                         DescribePage(event) +
                                                         (event.whiteListed ? "; white-listed" : ""));
    });
    host.Get<Publisher>().On<StopWebActivityEvent>([this](const StopWebActivityEvent& event) {
        transcript_.Add("", "activity in " + NameOfTab(event.activityId) + " ends");
    });
}

void BrowserTabs::Notify(const User& user, Event event, Tab& tab) const {
    std::unique_lock guard(lock_);
    const auto subscriptions = subscriptions_;
    guard.unlock();
    for (const auto& [subject, receiver] : subscriptions) {
        if (subject == user.principalId) (*receiver.*event)(&tab);
    }
}

size_t BrowserTabs::SubscriptionCount() const {
    const std::lock_guard guard(lock_);
    return subscriptions_.size();
}

qor::ResultCode BrowserTabs::Subscribe(const wd::PrincipalId& user, Receiver* receiver) {
    return Serve([&] {
        const std::lock_guard guard(lock_);
        subscriptions_.emplace_back(user, receiver);
    });
}

qor::ResultCode BrowserTabs::Unsubscribe(const wd::PrincipalId& user, Receiver* receiver) {
    return Serve([&] {
        const std::lock_guard guard(lock_);
        std::erase(subscriptions_, Subscription(user, receiver));
    });
}

qor::ResultCode BrowserTabs::Publish(const RestrictionIgnoringEvent* event) {
    return Serve([&] { transcript_.Add("", "restriction ignored: " + DescribePage(*event)); });
}

Effect BrowserTabs::Read(const Field& step) {
    if (const Field url = step["visit"]) {
        const Field title = step["title"];
        return [this, &user = users_.Named(step["user"]), url = url.Text(), title = title ? title.Wide() : u""] {
            Visit(user, url, title);
        };
    }
    if (const Field name = step["closeTab"]) return [this, &user = users_.Named(name)] { CloseTab(user); };
    return {};
}

void BrowserTabs::Visit(const User& user, const std::string& url, const qor::WString& title) {
    CloseTab(user);
    const Exchange exchange = pipeline_.Browse(user, Request::Get(url));
    if (exchange.outcome != Exchange::Outcome::Delivered) {
        if (const auto image = ImageOnPage(exchange.response.Body())) pipeline_.Send(user, Request::Get(*image));
        return;
    }

    Tab& tab = frontTabs_.try_emplace(&user, ++lastNumber_, qor::text::NarrowToWide(url), title).first->second;
    Notify(user, &Receiver::OnSessionCreated, tab);
    Notify(user, &Receiver::OnSessionActivated, tab);
}

void BrowserTabs::CloseTab(const User& user) {
    const auto tab = frontTabs_.extract(&user);
    if (!tab) return;
    Notify(user, &Receiver::OnSessionDeactivated, tab.mapped());
    Notify(user, &Receiver::OnSessionClosed, tab.mapped());
}

void BrowserTabs::ReleaseModuleObjects() {
    const std::lock_guard guard(lock_);
    subscriptions_.clear();
}

}  // namespace host
