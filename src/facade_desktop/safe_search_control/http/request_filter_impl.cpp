/*
 * Decides what happens to one request, from the gate's answers, and tells the session's
 * controller. ProcessRequest picks one of three ways: a video search gets its cookie rewritten, a
 * POST request waits for its body if a rule wants it, and another request is judged by its address
 * and may be answered with a redirect. An engaged `body_` links the head to the data calls: OnData
 * fills it, and OnEndOfData has it rewritten before the request goes on.
 */
#include "facade_desktop/safe_search_control/http/request_filter_impl.h"

#include "facade_desktop/helpers/http/header_fields.h"
#include "facade_desktop/safe_search_control/http/video_search.h"
#include "internal/helpers/pipeline/session_information.h"
#include "internal/helpers/user_info/extract_user_id.h"
#include "qor/rtl/scope_exit.h"

namespace wd::safe_search_control {

using enum qor::TraceLevel;

// `session_` must stay declared before the members that are read from it here. `processes` serves
// only to find the user and is not kept.
RequestFilter::RequestFilter(qor::IServiceLocator* locator, pipeline::IRequestFilterSession& session,
                             qor::objptr_t<ISafeSearch> gate, app_ctrl::IProcessMonitor& processes,
                             wd::http::HttpResponseGenerator generator)
    : FilterBase(locator, prefix_),
      session_(session),
      gate_(std::move(gate)),
      generator_(std::move(generator)),
      modifier_(session_.GetDataModifier()),
      userId_(helpers::ExtractUserId(session_.GetProcessId(), &processes)),
      url_(session_.GetUrl()),
      controller_(session_.GetSessionController()) {}

void RequestFilter::ProcessRequest() {
    helpers::SessionInformation line;
    session_.GetRequestHeader()->GetRequestLine(&line);  // without a method, the address is still judged

    // Tested before the method, so a POST to the video search page also takes the cookie path.
    if (IsVideoSearch(url_)) {
        ProcessVideoSearchCookie();
    } else if (helpers::IsPostRequest(line.method)) {
        ProcessPostRequest();
    } else {
        ProcessUrl();
    }
}

void RequestFilter::ProcessVideoSearchCookie() {
    // The gate has no question just about the user, but it answers this one with `False` only for a stranger.
    bool hasPostRule = false;
    if (qor::CheckResult(gate_->NeedToProcessPostRequest(userId_, url_, &hasPostRule)) != qor::result::False) {
        const auto header = session_.GetRequestHeader();
        const qor::String cookies = wd::http::ExtractHeaderField(*header, "Cookie");
        QOR_TRACE(Tracer(), Progress) << "Got cookie: " << FindModePreference(cookies);
        const std::string restricted = ReplacePrefCookie(cookies);
        qor::CheckResult(header->SetField("Cookie", restricted.c_str()));
        QOR_TRACE(Tracer(), Progress) << "Replaced with cookie: " << FindModePreference(restricted);
    }
    controller_->PassThrough();
}

void RequestFilter::ProcessUrl() {
    QOR_TRACE(Tracer(), Progress) << "URL being analyzed: " << url_ << ", userId: " << userId_;
    qor::ScopeExit passThrough([&] { controller_->PassThrough(); });

    qor::String safeUrl;
    // `False` covers a stranger, an address without a rule and one that already complies. The last
    // ends the redirects: "?q=a" is sent to "?q=a&safe=active", which comes back with nothing left
    // to change.
    if (qor::CheckResult(gate_->GetSafeUrl(userId_, url_, &safeUrl)) != qor::result::Ok) return;
    QOR_TRACE(Tracer(), Progress) << "Url processed by safe search engine: " << safeUrl;
    SendRedirectResponse(safeUrl);
    passThrough.Dismiss();
}

void RequestFilter::SendRedirectResponse(const qor::String& safeUrl) {
    const qor::ResultCode answer = Boundary([&] {
        const auto response = generator_.GenerateRedirect(*session_.GetRequestHeader(), safeUrl);
        qor::CheckResult(controller_->AnswerRequest(response.get()));
    });
    if (qor::Succeeded(answer)) return;
    QOR_TRACE(Tracer(), Error) << "failed to provide response. See previous messages for details";
    // Sent on, the request would reach the search unmade safe: the filter fails, and the host refuses it.
    qor::CheckResult(answer);
}

void RequestFilter::ProcessPostRequest() {
    // The gate leaves this untouched for a stranger, whose request must then pass.
    bool need = false;
    qor::CheckResult(gate_->NeedToProcessPostRequest(userId_, url_, &need));
    if (need) {
        // Engaged but empty means that a body is awaited, so even a POST without data is judged in
        // OnEndOfData.
        body_.emplace();
    } else {
        controller_->PassThrough();
    }
}

qor::ResultCode RequestFilter::OnData(const qor::ByteRange* chunk) {
    return Boundary([&] {
        qor::Check(chunk);
        if (!body_) {
            controller_->PassThrough();
            return;
        }
        // Collected whole, because a parameter may be split between chunks, as in "sa" and
        // "fe=off".
        body_->append(chunk->begin(), chunk->end());
        qor::CheckResult(controller_->Continue());
    });
}

qor::ResultCode RequestFilter::OnEndOfData() {
    return Boundary([&] {
        if (body_) ProcessPostBody();
        controller_->PassThrough();
    });
}

void RequestFilter::ProcessPostBody() {
    qor::Bytes safeBody;
    const qor::ResultCode answer = qor::CheckResult(gate_->GetSafePostRequestData(userId_, url_, &*body_, &safeBody));
    if (answer == qor::result::Ok) SendSafeBody(safeBody);
}

void RequestFilter::SendSafeBody(const qor::Bytes& safeBody) {
    const auto bytes = qor::ByteRange::Of(safeBody);
    // The length of the old body, not of the new one: "q=a" gives 3, though "q=a&safe=active" with
    // its 15 bytes takes its place.
    const auto length = static_cast<uint32_t>(body_->size());
    if (qor::Succeeded(Boundary([&] { qor::CheckResult(modifier_->Replace(0, length, &bytes)); }))) return;
    QOR_TRACE(Tracer(), Error) << "failed to send request with safe body. See previous messages for details";
}

}  // namespace wd::safe_search_control
