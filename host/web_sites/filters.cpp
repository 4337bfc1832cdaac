/*
 * Connects the HTTP pipeline to the module's URL analyser and facade sessions. A request is dealt
 * with entirely while its filter is being asked for: a registered handler answers it, or the
 * analyser is consulted and the request goes on. For a response, a filter opens a facade session,
 * feeds it the body chunk by chunk and asks for the verdict after each step. Once that verdict
 * counts, the filter lets the response through, or replaces it with a block page and tells the
 * module. `WebSiteFilters` creates the factories for both and makes sure that the features they
 * rely on are there.
 */
#include "host/web_sites/filters.h"

#include "host/http/pipeline.h"
#include "host/web_sites/content_blocker.h"
#include "host/web_sites/pages.h"
#include "host/web_sites/verdict_services.h"

namespace host {
namespace {

using namespace site_control;
using namespace wd::http;
using namespace wd::pipeline;
using namespace wd::web_site_control;
using qor::Fetch;
using qor::objptr_t;

/// Every simulated server has this address.
constexpr const char* ServerAddress = "192.0.2.1";

/// Who asks for what.
struct Visit {
    // Serves request and response sessions alike, as both offer the same getters. Members are
    // initialised in the order of their declaration, and `user` needs `processId`, so that order
    // has to stay. The cast relies on the monitor of `Processes` handing out the host's own
    // `Process` objects.
    template <class Session>
    Visit(Session& session, Processes& processes)
        : url(Fetch(*Fetch(session, &Session::GetUrl), &IUrl::GetText)),
          processId(Fetch(*Fetch(session, &Session::GetConnection), &IConnection::GetInfo).processId),
          user(static_cast<Process&>(*Fetch(processes, &app_ctrl::IProcessMonitor::GetProcessByPID, processId)).user),
          request(Fetch(session, &Session::GetRequestHeader)),
          controller(Fetch(session, &Session::GetSessionController)) {}

    const qor::String url;
    const uint32_t processId;
    const User& user;
    const objptr_t<IRequestMessageHeader> request;
    const objptr_t<ISessionController> controller;
};

/// Empty when it is absent.
qor::String FieldOf(IMessageHeader& header, const char* name) {
    qor::String value;
    header.GetField(name, &value);
    return value;
}

/// All is done by the time a filter could be made, so none is.
class RequestFilterFactory : public qor::SimpleObjectBase<IRequestFilterFactory> {
public:
    RequestFilterFactory(IWebSiteControlUrlAnalyzer* analyzer, Processes& processes, const CustomUrls& customUrls)
        : analyzer_(analyzer), processes_(processes), customUrls_(customUrls) {}

    // Returns `False` and leaves the filter pointer untouched on both paths. A custom URL is
    // answered by its handler and never reaches the analyser.
    qor::ResultCode CreateFilter(IRequestFilterSession* session, IFilter**) override {
        return qor::Boundary(nullptr, [&] {
            const Visit visit(*session, processes_);
            if (const auto handler = customUrls_.Find(visit.url)) {
                const auto answer =
                    Fetch(*handler, &wd::custom_urls::IUrlFilter::OnRequest, visit.url, nullptr, visit.request.get());
                qor::CheckResult(visit.controller->AnswerRequest(answer.get()));
            } else {
                // This only lets the facade ask the cloud ahead of the response, which is judged whatever it answers.
                const UrlVerdictRequest request{.url = visit.url, .processId = visit.processId};
                FacadeVerdict ignored;
                analyzer_->GetVerdict(visit.user.id, &request, &ignored);
            }
            return qor::result::False;
        });
    }

private:
    const objptr_t<IWebSiteControlUrlAnalyzer> analyzer_;
    Processes& processes_;
    const CustomUrls& customUrls_;
};

/// What the response filters of one factory share.
struct ResponseServices {
    FilterFactoryServices module;
    objptr_t<IWebSiteControlFacadeSessionFactory> sessions;
    objptr_t<IHttpResponseGenerator> generator;
    // The two references are not owned: `Processes` and `WebSiteFilters` must outlive each filter
    // that shares this.
    Processes& processes;
    const WebSiteFilters& owner;
};

// Follows one response from its header to the decision. The facade session in `judge_` gathers
// what is known of it, and the filter itself keeps only the number of chunks seen.
class ResponseFilter : public qor::SimpleObjectBase<IFilter> {
public:
    // `CreateJudge` reads `services_` and `visit_`, so both must be declared before `judge_`. The
    // first decision is tried before any data: when the URL and the headers suffice, the verdict
    // is obeyed with a chunk count of 0.
    ResponseFilter(std::shared_ptr<const ResponseServices> services, IResponseFilterSession& session)
        : services_(std::move(services)), visit_(session, services_->processes), judge_(CreateJudge(session)) {
        Decide(false);
    }

    qor::ResultCode OnData(const qor::ByteRange* chunk) override {
        return qor::Boundary(nullptr, [&] {
            // Counted before the verdict is asked for, so the chunk that settles it is included:
            // if the second chunk makes the verdict final, `onDecision` hears 2.
            ++chunks_;
            qor::CheckResult(judge_->ProcessData(chunk));
            Decide(false);
        });
    }

    qor::ResultCode OnEndOfData() override {
        return qor::Boundary(nullptr, [&] {
            // The session must learn of the end before the last question, since that may still
            // change its verdict. `Decide(true)` then obeys the answer even if it is not marked
            // final.
            qor::CheckResult(judge_->EndOfData());
            Decide(true);
        });
    }

private:
    objptr_t<IWebSiteControlFacadeSession> CreateJudge(IResponseFilterSession& session) const {
        // The referer comes from the request and the content type from the response. Either is
        // empty when its header is absent.
        FacadeSessionRequest request{
            .url = visit_.url,
            .referer = FieldOf(*visit_.request, "Referer"),
            .contentType = FieldOf(*Fetch(session, &IResponseFilterSession::GetResponseHeader), "Content-Type"),
            .hostIp = ServerAddress,
            .processId = visit_.processId};
        // The response is judged even when there is no blocker to be had.
        services_->module.contentBlockerFactory->CreateContentBlockerSession(visit_.url, visit_.processId,
                                                                             request.contentBlockerSession.put());
        return Fetch(*services_->sessions, &IWebSiteControlFacadeSessionFactory::CreateSession, visit_.user.id,
                     &request);
    }

    // Does one of three things with the session's present verdict. While it is open and more data
    // may come, the controller is told to continue and nothing is reported. Otherwise `onDecision`
    // hears the verdict first, and then the response is denied or passed through. An open verdict
    // at the end of the body passes unless it says deny.
    void Decide(bool hasEnded) {
        const FacadeVerdict verdict = Fetch(*judge_, &IWebSiteControlFacadeSession::GetVerdict);
        if (!verdict.isFinal && !hasEnded) {
            visit_.controller->Continue();
            return;
        }

        services_->owner.onDecision(verdict, chunks_);
        if (verdict.IsDeny()) {
            Deny(verdict);
        } else {
            visit_.controller->PassThrough();
        }
    }

    void Deny(const FacadeVerdict& verdict) {
        uint32_t status = 0;
        // The inner boundary turns a failure to compose the page into a result code, just like a
        // failure to replace the response. Without it such an error would leave `Deny` before
        // `Block` could end the connection.
        const qor::ResultCode shown = qor::Boundary(
            nullptr, [&] { return visit_.controller->ReplaceResponse(ComposePage(verdict).get(), &status, 0); });
        if (qor::Failed(shown)) visit_.controller->Block(&status);
        // Reported after either outcome, whether the user got a page or a closed connection.
        services_->module.verdictFeedback->OnBlockedUrl(visit_.user.id, visit_.url, verdict.isStrictProhibited);
    }

    objptr_t<IResponseMessage> ComposePage(const FacadeVerdict& verdict) const {
        const BlockingInfo page{.url = visit_.url,
                                .reason = verdict.reason,
                                .categories = verdict.categories,
                                .isStrictProhibited = verdict.isStrictProhibited,
                                .processId = visit_.processId,
                                .principalId = visit_.user.principalId};
        qor::String html;
        qor::CheckResult(services_->module.responseProvider->ComposeNotificationHtml(page, html));
        // Only a view of `html`, which therefore has to live until the response has been
        // generated.
        const auto body = qor::ByteRange::Of(html.view());
        return Fetch(*services_->generator, &IHttpResponseGenerator::GenerateResponse, visit_.request.get(),
                     "text/html; charset=utf-8", &body);
    }

    const std::shared_ptr<const ResponseServices> services_;
    const Visit visit_;
    const objptr_t<IWebSiteControlFacadeSession> judge_;
    size_t chunks_ = 0;
};

class ResponseFilterFactory : public qor::SimpleObjectBase<IResponseFilterFactory> {
public:
    // The services move into one shared, constant block, so filters can outlive the factory that
    // made them.
    explicit ResponseFilterFactory(ResponseServices services)
        : services_(std::make_shared<const ResponseServices>(std::move(services))) {}

    qor::ResultCode CreateFilter(IResponseFilterSession* session, IFilter** filter) override {
        return qor::Boundary(nullptr, [&] { *filter = Make<ResponseFilter>(services_, *session).detach(); });
    }

private:
    const std::shared_ptr<const ResponseServices> services_;
};

}  // namespace

WebSiteFilters::WebSiteFilters(Host& host)
    : host_(host), processes_(host.Get<Processes>()), customUrls_(host.Get<CustomUrls>()) {
    // The results are dropped, as only the presence of these features matters. `WebSitePages`,
    // `ContentBlocker` and `SiteAccess`, for example, put their services into the locator when
    // constructed, and the module's side asks for them there.
    host.Get<VerdictServices>();
    host.Get<WebSitePages>();
    host.Get<ContentBlocker>();
    host.Get<SiteAccess>();
    host.Get<Pipeline>();
    host.locator.Provide<IFilterFactoryCreator>(*this, IFilterFactoryCreator::instance);
    host.locator.Provide<IFilterSupport>(*this);
}

qor::ResultCode WebSiteFilters::CreateRequestFilterFactory(const FilterFactoryOptions*, const FilterFactoryServices*,
                                                           IWebSiteControlUrlAnalyzer* analyzer,
                                                           IRequestFilterFactory** factory) {
    return Serve([&] { *factory = Make<RequestFilterFactory>(analyzer, processes_, customUrls_).detach(); });
}

qor::ResultCode WebSiteFilters::CreateResponseFilterFactory(const FilterFactoryOptions*,
                                                            const FilterFactoryServices* services,
                                                            IWebSiteControlFacadeSessionFactory* sessions,
                                                            IResponseFilterFactory** factory) {
    return Serve([&] {
        // Looked up when the factory is created, not in the constructor, and then shared by all
        // its filters.
        const auto generator = qor::GetInterface<IHttpResponseGenerator>(&host_.locator);
        *factory =
            Make<ResponseFilterFactory>(ResponseServices{*services, sessions, generator, processes_, *this}).detach();
    });
}

}  // namespace host
