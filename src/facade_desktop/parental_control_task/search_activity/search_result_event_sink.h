#pragma once

#include "api/event_publisher.h"
#include "api/search_activity.h"
#include "qor/object.h"

namespace wd::parental_control::search_activity {

/// Publishes search results to the product.
class SearchResultEventSink : public qor::ObjectBase<ISearchResultEventSink> {
public:
    explicit SearchResultEventSink(qor::IServiceLocator* locator)
        : ObjectBase(locator), publisher_(qor::GetInterface<IWebActivityEventSink>(locator)) {}

    qor::ResultCode OnSearchResult(const facade_desktop::search_activity::SearchResult& result) override {
        return publisher_->Publish({}, TypedEvent::Of(result));
    }

private:
    const qor::objptr_t<IWebActivityEventSink> publisher_;
};

}  // namespace wd::parental_control::search_activity
