#pragma once

#include <memory>

#include "api/http/block_page.h"
#include "facade_desktop/helpers/http/filter.h"
#include "facade_desktop/helpers/http/filter_session_wrapper.h"
#include "facade_desktop/helpers/http/http_response_generator.h"
#include "internal/helpers/process_info/process_wrappers.h"
#include "internal/helpers/user_info/extract_user_id.h"

namespace wd::helpers {

/// The host's services that the filters of a control with block pages need. A provider fetches them once and shares
/// them with its factories and their filters.
template <class PageLocator>
struct FilterServices {
    explicit FilterServices(qor::IServiceLocator* locator)
        : pages(qor::GetInterface<PageLocator>(locator)),
          generator(locator),
          processes(qor::GetInterface<app_ctrl::IProcessMonitor>(locator)),
          cultureNames(qor::GetInterface<app_ctrl::IProcessCultureNameProvider>(locator)),
          cultures(qor::GetInterface<app_ctrl::ICultureProvider>(locator)) {}

    qor::objptr_t<PageLocator> pages;
    wd::http::HttpResponseGenerator generator;
    qor::objptr_t<app_ctrl::IProcessMonitor> processes;
    qor::objptr_t<app_ctrl::IProcessCultureNameProvider> cultureNames;
    qor::objptr_t<app_ctrl::ICultureProvider> cultures;
};

/// A request or response filter that can put one of the product's block pages in the place of its message.
/// `PageLocator` is the control's `IBlockPageProviderLocator`.
template <class Session, class PageLocator>
class BlockingFilter : public FilterBase {
public:
    using Services = FilterServices<PageLocator>;
    using Verdict = typename PageLocator::Verdict;

protected:
    BlockingFilter(qor::IServiceLocator* locator, FilterTracePrefix& prefix, Session& session,
                   std::shared_ptr<const Services> services)
        : FilterBase(locator, prefix), session_(session), services_(std::move(services)) {}

    const wd::http::FilterSessionWrapper<Session>& GetSession() const { return session_; }

    /// Looked up once.
    const UserId& GetUserId() {
        if (userId_.empty()) userId_ = ExtractUserId(session_.GetProcessId(), services_->processes.get());
        return userId_;
    }

    /// When no page can be shown, the session is ended instead. Raises only when that fails too.
    void Block(const Verdict& verdict) {
        if (qor::Failed(Boundary([&] { SendBlockPage(verdict); }))) SendBlockSignal();
    }

private:
    qor::String ComposeHtml(const Verdict& verdict) const {
        const ProcessCulture culture = ExtractProcessCulture(session_.GetProcessId(), *services_->processes,
                                                             *services_->cultureNames, *services_->cultures);
        const auto provider = qor::Fetch(*services_->pages, &PageLocator::GetResponseProvider, &culture);
        const BlockPageRequest<Verdict> request{verdict, session_.GetUrl()};
        return qor::Fetch(*provider, &IBlockPageProvider<Verdict>::ComposeHtml, &request);
    }

    void SendBlockPage(const Verdict& verdict) const {
        const qor::String html = ComposeHtml(verdict);
        const auto page = services_->generator.GenerateHtmlResponse(*session_.GetRequestHeader(), html);
        if constexpr (std::same_as<Session, pipeline::IRequestFilterSession>) {
            qor::CheckResult(session_.GetSessionController()->AnswerRequest(page.get()));
        } else {
            uint32_t status = 0;
            qor::CheckResult(session_.GetSessionController()->ReplaceResponse(page.get(), &status, 0));
        }
    }

    void SendBlockSignal() const {
        uint32_t status = 0;
        qor::CheckResult(session_.GetSessionController()->Block(&status));
        QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "block signal has been sent to session controller";
    }

    const wd::http::FilterSessionWrapper<Session> session_;
    const std::shared_ptr<const Services> services_;
    UserId userId_;
};

}  // namespace wd::helpers
