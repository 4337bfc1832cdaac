#pragma once

#include <optional>

#include "api/processes.h"
#include "api/safe_search.h"
#include "facade_desktop/helpers/http/filter.h"
#include "facade_desktop/helpers/http/filter_session_wrapper.h"
#include "facade_desktop/helpers/http/http_response_generator.h"

namespace wd::safe_search_control {

/// Makes one request safe: through its cookie, its body, or a redirect to a safe address.
class RequestFilter : public helpers::FilterBase {
public:
    RequestFilter(qor::IServiceLocator* locator, pipeline::IRequestFilterSession& session,
                  qor::objptr_t<ISafeSearch> gate, app_ctrl::IProcessMonitor& processes,
                  wd::http::HttpResponseGenerator generator);

    /// Decides from the request's head. Afterwards the filter is finished, unless it must see a body. Raises.
    void ProcessRequest();

    qor::ResultCode OnData(const qor::ByteRange* chunk) override;
    qor::ResultCode OnEndOfData() override;

private:
    void ProcessVideoSearchCookie();
    void ProcessUrl();
    /// Raises when the redirect cannot be given.
    void SendRedirectResponse(const qor::String& safeUrl);
    void ProcessPostRequest();
    void ProcessPostBody();
    void SendSafeBody(const qor::Bytes& safeBody);

    static inline helpers::FilterTracePrefix prefix_{"request_filter:"};

    const wd::http::RequestSession session_;
    const qor::objptr_t<ISafeSearch> gate_;
    const wd::http::HttpResponseGenerator generator_;
    const qor::objptr_t<pipeline::IDataModifier> modifier_;
    const UserId userId_;
    const qor::String url_;
    const qor::objptr_t<pipeline::ISessionController> controller_;

    /// What has come so far of a body for which there is a rule.
    std::optional<qor::Bytes> body_;
};

}  // namespace wd::safe_search_control
