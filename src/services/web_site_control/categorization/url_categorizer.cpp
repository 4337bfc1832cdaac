#include "services/web_site_control/categorization/url_categorizer.h"

#include "internal/helpers/text/conversions.h"
#include "internal/helpers/web_categories/category_ids.h"
#include "qor/object.h"

namespace wd::services::web_site_control {
namespace {

class UrlCategorizerNotificationDummy : public qor::SimpleObjectBase<categorizer::IOnUrlCategorizerAsyncCompleted2> {
public:
    qor::ResultCode OnCompleted(const CategorizationResult*) override { return qor::result::Ok; }
    qor::ResultCode OnCanceled() override { return qor::result::Ok; }
    qor::ResultCode OnFailed(qor::ResultCode) override { return qor::result::Ok; }
};

}  // namespace

UrlCategorizer::UrlCategorizer(qor::IServiceLocator* locator, categorizer::IUrlCategorizer2* categorizer,
                               categorizer::IUrlCategorizerAsync2* asyncCategorizer)
    : categorizer_(categorizer),
      asyncCategorizer_(asyncCategorizer),
      tracer_(qor::GetInterface<qor::ITracer>(locator)),
      normalizer_(locator) {}

CategorizationResult UrlCategorizer::Categorize(const qor::String& url) const {
    const qor::WString wideUrl = helpers::ConvertUtf8ToUcs2(url);
    CategorizationResult result;
    if (qor::Failed(categorizer_->Categorize(wideUrl, &result))) {
        QOR_TRACE(tracer_, qor::TraceLevel::Error) << "Failed to get verdict for url: " << wideUrl;
    }
    NormalizeCategorizationEntries(result.categories);
    NormalizeCategorizationEntries(result.heuristicCategories);

    if (!result.isCategorized || (result.data.empty() && result.categories.empty())) RequestForLater(url);
    return result;
}

void UrlCategorizer::RequestForLater(const qor::String& url) const {
    const qor::WString normalized = normalizer_.Normalize(url);
    const auto callback = qor::CreateSimpleObject<UrlCategorizerNotificationDummy>();
    qor::objptr_t<qor::IObject> request;
    qor::CheckResult(asyncCategorizer_->CategorizeAsync(normalized, callback.get(), request.put()));
}

}  // namespace wd::services::web_site_control
