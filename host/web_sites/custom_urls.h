#pragma once

#include <map>
#include <optional>

#include "api/http/custom_urls.h"
#include "api/url_normalizer.h"
#include "host/core/host.h"

namespace host {

/// The custom-URL processor, and the normaliser of the addresses that go into it. A custom URL is the registered one
/// with a further parameter, by which alone it is recognised.
class CustomUrls : public Feature,
                   public Service<wd::custom_urls::ICustomUrlProcessor, wd::custom_urls::ICustomUrlRegistrar> {
public:
    using Handler = qor::objptr_t<wd::custom_urls::IUrlFilter>;

    explicit CustomUrls(Host& host);

    qor::ResultCode GetRegistrar(ICustomUrlRegistrar** registrar) override;
    qor::ResultCode Register(const qor::String& url, wd::custom_urls::IUrlFilter* handler,
                             qor::String* customUrl) override;
    qor::ResultCode Unregister(const qor::String& customUrl) override;

    /// Null for any other address.
    Handler Find(std::string_view url) const;
    size_t Count() const;

    void ReleaseModuleObjects() override;

private:
    /// Drops the fragment.
    struct Normalizer : Service<network_services::IUrlNormalizer> {
        qor::ResultCode Normalize(const qor::String& url, const uint32_t*, qor::String* normalized) override {
            return Serve([&] { *normalized = url.view().substr(0, url.find("#")); });
        }
    } normalizer_;

    mutable std::mutex lock_;
    std::map<std::string, Handler, std::less<>> handlers_;  // by their parameter
    uint64_t lastNumber_ = 0;
};

/// The address of the first image in a page, as a browser would ask for it.
std::optional<std::string> ImageOnPage(std::string_view html);

}  // namespace host
