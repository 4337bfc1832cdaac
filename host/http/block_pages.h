#pragma once

#include <functional>
#include <optional>
#include <string>

#include "api/http/block_page.h"
#include "host/core/service.h"

namespace host {

std::string EscapeHtml(std::string_view text);

/// The host's one design of block page. Both texts are escaped here.
std::string ComposeBlockPage(std::string_view reason, std::string_view url);

/// The reason that such a page gives; nothing for any other text.
std::optional<std::string> ReasonOnBlockPage(std::string_view html);

/// A control's `IBlockPageProviderLocator`, with one provider for all languages.
template <class PageLocator>
class BlockPages : public Service<PageLocator, wd::IBlockPageProvider<typename PageLocator::Verdict>> {
public:
    using Verdict = typename PageLocator::Verdict;

    /// `reason` says in a few words why a verdict blocks.
    explicit BlockPages(std::function<std::string(const Verdict&)> reason) : reason_(std::move(reason)) {}

    qor::ResultCode GetResponseProvider(const wd::helpers::ProcessCulture*,
                                        wd::IBlockPageProvider<Verdict>** provider) override {
        return this->Serve([&] { HandOut(*this, provider); });
    }

    qor::ResultCode ComposeHtml(const wd::BlockPageRequest<Verdict>* request, qor::String* html) override {
        return this->Serve([&] { *html = ComposeBlockPage(reason_(request->verdict), request->url); });
    }

private:
    const std::function<std::string(const Verdict&)> reason_;
};

}  // namespace host
