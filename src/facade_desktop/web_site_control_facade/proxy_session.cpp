#include "facade_desktop/web_site_control_facade/proxy_session.h"

namespace wd::web_site_control {

using qor::TraceLevel;
using services::web_site_control::IWebSiteControlSession;
using services::web_site_control::Verdict;

qor::objptr_t<ProxySession> ProxySession::Create(qor::IServiceLocator* locator, const qor::String& url,
                                                 const UserId& userId, Collaborators collaborators) {
    auto session = qor::CreateInstance<ProxySession>(locator, url, userId, std::move(collaborators));
    session->FireOnFinalVerdictEventIfNeed();
    return session;
}

ProxySession::ProxySession(qor::IServiceLocator* locator, qor::String url, UserId userId, Collaborators collaborators)
    : ObjectBase(locator),
      serviceSession_(std::move(collaborators.serviceSession)),
      eventsSink_(std::move(collaborators.eventsSink)),
      statistics_(std::move(collaborators.statistics)),
      strictCategorizer_(std::move(collaborators.strictCategorizer)),
      url_(std::move(url)),
      userId_(std::move(userId)) {}

ProxySession::~ProxySession() {
    Boundary([&] {
        serviceSession_.reset();  // first, since the categoriser may report as its session ends
        eventsSink_.reset();
        statistics_.PublishStatistics();
    });
}

qor::ResultCode ProxySession::ProcessData(const qor::ByteRange* data) {
    return Boundary([&] {
        qor::CheckResult(serviceSession_->ProcessData(data));
        FireOnFinalVerdictEventIfNeed();
    });
}

qor::ResultCode ProxySession::EndOfData() {
    return Boundary([&] {
        const qor::ResultCode result = serviceSession_->EndOfData();
        if (qor::Failed(result)) {
            QOR_TRACE(Tracer(), TraceLevel::Error)
                << "Base session EndOfData failed with code 0x" << qor::FormatSpec{.base = 16} << result;
        }
        qor::CheckResult(result);
        FireOnFinalVerdictEventIfNeed();
    });
}

qor::ResultCode ProxySession::GetVerdict(FacadeVerdict* verdict) {
    return Boundary([&] {
        qor::Check(verdict);
        auto [action, reason, categories, isFinal] = GetServiceVerdict();
        const bool isStrictProhibited = reason == VerdictReason::BlackList || strictCategorizer_->Check(categories);
        *verdict = {action, reason, std::move(categories), isFinal, isStrictProhibited};
    });
}

Verdict ProxySession::GetServiceVerdict() const {
    return qor::Fetch(*serviceSession_, &IWebSiteControlSession::GetVerdict);
}

void ProxySession::FireOnFinalVerdictEventIfNeed() {
    if (eventFired_) return;
    auto [action, reason, categories, isFinal] = GetServiceVerdict();
    if (!isFinal) return;

    const bool isStrictProhibited = strictCategorizer_->Check(categories);
    const VerdictEvent event{url_, userId_, action, reason, std::move(categories), isFinal, isStrictProhibited};
    if (const qor::ResultCode result = eventsSink_->OnVerdict(&event); qor::Failed(result)) {
        QOR_TRACE(Tracer(), TraceLevel::Error)
            << "wd::web_site_control::ProxySession::FireOnFinalVerdictEventIfNeed OnVerdict failed: " << result;
    }
    eventFired_ = true;
}

}  // namespace wd::web_site_control
