#pragma once

#include "host/web_sites/sites.h"

namespace host {

/// The web content categoriser, behind both instances of its source. Its database is `Sites`; its heuristic is to look
/// for the scenario's "pageWords" in a page. It reports each page of which it knows something, once.
class Categorizer : public Feature,
                    public Service<wd::categorizer::ICategorizerSource, wd::categorizer::ISessionCategorizer,
                                   wd::categorizer::IUrlCategorizerFactory, wd::categorizer::IUrlCategorizer2,
                                   wd::categorizer::IUrlCategorizerAsync2> {
public:
    using Words = std::map<std::string, Site::CategoryIds>;

    explicit Categorizer(Host& host);

    void Configure(const Field& scenario) override;

    qor::ResultCode GetUrlCategorizerFactory(IUrlCategorizerFactory** factory) override;
    qor::ResultCode GetSessionCategorizer(ISessionCategorizer** categorizer) override;
    qor::ResultCode CreateUrlCategorizer(wd::categorizer::CategorizerMode mode,
                                         wd::categorizer::ICategorizationEvents2* events,
                                         IUrlCategorizer2** categorizer) override;
    qor::ResultCode CreateSession(const wd::categorizer::CategorizerSessionRequest* request,
                                  wd::categorizer::ICategorizationEvents2* events,
                                  wd::categorizer::ISession2** session) override;
    qor::ResultCode Categorize(const qor::WString& url, wd::categorizer::CategorizationResult* result) override;

    /// Learns nothing, and never calls back.
    qor::ResultCode CategorizeAsync(const qor::WString& url,
                                    wd::categorizer::IOnUrlCategorizerAsyncCompleted2* callback,
                                    qor::IObject** request) override;

    /// Set before other threads run. Without any, a session wants no page data.
    Words pageWords;

    // How often it has been called.
    std::atomic<size_t> categorizations = 0;
    std::atomic<size_t> asyncCategorizations = 0;
    std::atomic<size_t> chunks = 0;

    /// Of the latest session or URL categoriser.
    std::atomic<wd::categorizer::CategorizerMode> mode{};

private:
    const Sites& sites_;
};

}  // namespace host
