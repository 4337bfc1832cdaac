#pragma once

#include "qor/object.h"
#include "services/web_site_control/categorization/categorization_session.h"
#include "services/web_site_control/rules.h"
#include "services/web_site_control/verdict_holder.h"

namespace wd::services::web_site_control {

/// Judges one page: by the lists, then the cache, then the categoriser and the cloud as they come to know more.
///
/// The cloud holds the session until it has answered. So a denial that comes too late for the response is still there
/// when the session ends, and is handed to the browser's content blocker then.
class Session : public qor::ObjectBase<IWebSiteControlSession, url_reputation::wcc::IResponseNotifier> {
public:
    Session(qor::IServiceLocator* locator, const SessionRequest& request, std::shared_ptr<const Rules> rules,
            categorizer::ISession2* categorizerSession, url_reputation::wcc::IUrlReputationRequester* requester);
    ~Session();

    /// Asks the cloud and finds the first verdict. Apart from the constructor, because it hands out a reference.
    void Start(const qor::String& referer);

    qor::ResultCode ProcessData(const qor::ByteRange* data) override;
    qor::ResultCode EndOfData() override;
    qor::ResultCode GetVerdict(Verdict* verdict) override;

    qor::ResultCode OnResponse(const url_reputation::wcc::UrlReputationResponse* response) override;
    qor::ResultCode OnCanceled() override;
    qor::ResultCode OnFailed(qor::ResultCode error) override;

private:
    /// The cloud's session. Without one, traced, the lists, the cache and the categoriser judge alone.
    qor::ResultCode RequestCloudVerdict();
    std::optional<Verdict> GetVerdictByBlackAndWhiteLists(const qor::String& referer) const;
    std::optional<Verdict> GetAllowanceByReferer(const qor::String& referer) const;
    void ApplyCategorizerResult();

    /// The denial in the cloud's answer, which is thereby used up.
    std::optional<Verdict> TakeCloudVerdict();
    void ApplyCloudVerdict();
    void MergeCloudVerdict(const Verdict& cloudVerdict);
    void CancelCloudRequest();
    void ReportMissedDetection();

    const qor::String url_;
    const std::shared_ptr<const Rules> rules_;
    const qor::objptr_t<url_reputation::wcc::IUrlReputationRequester> requester_;
    const qor::objptr_t<browser_integration::content_blocker::IContentBlockerSession> contentBlockerSession_;

    // Only for the thread that feeds the page.
    CategorizationSession categorizerSession_;
    qor::objptr_t<url_reputation::wcc::IUrlReputationRequest> urlReputationRequest_;
    bool isStarted_ = false;

    std::mutex answerLock_;
    url_reputation::wcc::UrlReputationResponse answer_;  ///< With normalised ids.

    VerdictHolder state_;
};

}  // namespace wd::services::web_site_control
