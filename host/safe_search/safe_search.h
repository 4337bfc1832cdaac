#pragma once

#include "api/safe_search.h"
#include "host/http/pipeline.h"
#include "host/storage/data_storage.h"

namespace host {

/// Makes the module's two safe-search classes known to the locator, and keeps the rule base fed from the storage.
class SafeSearch : public Feature {
public:
    explicit SafeSearch(Host& host) {
        using namespace wd::safe_search_control;
        host.Get<Pipeline>();
        host.locator.ProvideModuleClass<ISafeSearchService>(
            wd::class_id::SafeSearchService, 0,
            [&storage = host.Get<DataStorage>()](ISafeSearchService& rules) { storage.Attach(rules, RuleBaseName); });
        host.locator.ProvideModuleClass<IFilterFactoryProvider>(wd::class_id::SafeSearchFilterFactoryProvider);
    }
};

}  // namespace host
