#pragma once

#include "api/processes.h"

// The product's block pages for the controls whose filters are the module's own. Each control names its verdict and
// its locator's id: `using IResponseProviderLocator = IBlockPageProviderLocator<Verdict, 0x60fb69a2>;`

namespace wd {

template <class Verdict>
struct BlockPageRequest {
    Verdict verdict;
    qor::String url;
};

template <class Verdict>
struct IBlockPageProvider : qor::IObject {
    virtual qor::ResultCode ComposeHtml(const BlockPageRequest<Verdict>* request, qor::String* html) = 0;
};

template <class VerdictType, qor::InterfaceId Id>
struct IBlockPageProviderLocator : qor::IObject {
    static constexpr qor::InterfaceId iid = Id;
    using Verdict = VerdictType;

    /// The provider whose pages speak the language of `culture`.
    virtual qor::ResultCode GetResponseProvider(const helpers::ProcessCulture* culture,
                                                IBlockPageProvider<Verdict>** provider) = 0;
};

}  // namespace wd
