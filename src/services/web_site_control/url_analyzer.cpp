#include "services/web_site_control/url_analyzer.h"

#include "services/web_site_control/categorization/reasons.h"
#include "services/web_site_control/trace_formats.h"

namespace wd::services::web_site_control {
namespace {

using qor::TraceLevel;

Verdict DefaultVerdict(const CategorizationResult& result) {
    Verdict verdict{RecommendedAction::Allow, VerdictReason::NoReason, {}, true};
    if (!result.isCategorized) return verdict;
    for (const auto& [id, reason] : result.categories) verdict.categories.push_back({ConvertReason(reason), id});
    return verdict;
}

}  // namespace

UrlAnalyzer::UrlAnalyzer(qor::IServiceLocator* locator, std::shared_ptr<const Rules> rules, UrlCategorizer categorizer)
    : ObjectBase(locator), rules_(std::move(rules)), categorizer_(std::move(categorizer)) {}

qor::ResultCode UrlAnalyzer::GetVerdict(const char* url, Verdict* verdict) {
    return Boundary([&] {
        qor::Check(verdict);
        QOR_TRACE(Tracer(), TraceLevel::Progress) << "UrlAnalyzer::GetVerdict: Calculating verdict for url " << url;
        const qor::String text = url;
        std::optional<Verdict> found = JudgeByCache(text);
        if (!found) found = JudgeByLists(text);
        *verdict = found ? std::move(*found) : JudgeByCategories(text);
    });
}

std::optional<Verdict> UrlAnalyzer::JudgeByCache(const qor::String& url) const {
    Verdict verdict;
    if (!rules_->cache->Find(url, verdict)) return std::nullopt;
    QOR_TRACE(Tracer(), TraceLevel::Progress) << "Got cached verdict: " << verdict;
    return verdict;
}

std::optional<Verdict> UrlAnalyzer::JudgeByLists(const qor::String& url) const {
    std::optional<Verdict> verdict = rules_->userLists->GetVerdict(url);
    if (!verdict) return std::nullopt;
    QOR_TRACE(Tracer(), TraceLevel::Progress) << "Got black-white verdict: " << *verdict;
    if (verdict->IsDeny()) rules_->cache->Remember(url, *verdict, Tracer());
    return verdict;
}

Verdict UrlAnalyzer::JudgeByCategories(const qor::String& url) const {
    const CategorizationResult result = categorizer_.Categorize(url);
    Verdict denial = rules_->userLists->GetVerdictByCategories(result).value_or(Verdict());
    if (!denial.isFinal) {
        QOR_TRACE(Tracer(), TraceLevel::Progress)
            << "Using default verdict, resultVerdict.isFinal is " << denial.isFinal;
        return DefaultVerdict(result);
    }
    QOR_TRACE(Tracer(), TraceLevel::Progress) << "Got categorizer verdict: " << denial;
    QOR_TRACE(Tracer(), TraceLevel::Progress) << "Adding deny verdict to cache: " << denial;
    rules_->cache->Remember(url, denial, Tracer());
    return denial;
}

}  // namespace wd::services::web_site_control
