/*
 * Hands out custom URLs and finds the handler behind one when it is requested. Registering appends
 * a numbered parameter to the address and files the handler under that parameter; finding and
 * unregistering cut the same parameter out of the address again. One lock guards both the handlers
 * and the counter.
 */
#include "host/web_sites/custom_urls.h"

namespace host {
namespace {

constexpr std::string_view ParameterName = "host-custom-url=";

/// Empty when the address has none.
std::string_view ParameterOf(std::string_view url) {
    // Runs from the last occurrence to the end of the address, so text added behind the parameter
    // changes the key. When nothing is found, `npos` is clipped to the size, which gives an empty
    // view instead of an exception.
    return url.substr(std::min(url.rfind(ParameterName), url.size()));
}

}  // namespace

CustomUrls::CustomUrls(Host& host) {
    host.locator.Provide<ICustomUrlProcessor>(*this);
    host.locator.Provide<network_services::IUrlNormalizer>(normalizer_);
}

qor::ResultCode CustomUrls::GetRegistrar(ICustomUrlRegistrar** registrar) {
    return Serve([&] { HandOut(*this, registrar); });
}

qor::ResultCode CustomUrls::Register(const qor::String& url, wd::custom_urls::IUrlFilter* handler,
                                     qor::String* customUrl) {
    return Serve([&] {
        const std::lock_guard guard(lock_);
        const std::string parameter = std::string(ParameterName) + std::to_string(++lastNumber_);
        *customUrl = url + (url.find("?") == url.npos ? "?" : "&") + parameter;
        handlers_.emplace(parameter, handler);
    });
}

qor::ResultCode CustomUrls::Unregister(const qor::String& customUrl) {
    return Serve([&] {
        const std::lock_guard guard(lock_);
        // An address without the parameter gives an empty key, which is never registered, hence
        // `NotFound`.
        return handlers_.erase(std::string(ParameterOf(customUrl))) ? qor::result::Ok : qor::result::NotFound;
    });
}

CustomUrls::Handler CustomUrls::Find(std::string_view url) const {
    const std::string_view parameter = ParameterOf(url);
    if (parameter.empty()) return nullptr;
    const std::lock_guard guard(lock_);
    const auto found = handlers_.find(parameter);
    return found != handlers_.end() ? found->second : nullptr;
}

size_t CustomUrls::Count() const {
    const std::lock_guard guard(lock_);
    return handlers_.size();
}

void CustomUrls::ReleaseModuleObjects() {
    const std::lock_guard guard(lock_);
    handlers_.clear();
}

std::optional<std::string> ImageOnPage(std::string_view html) {
    constexpr std::string_view Opening = "<img src='";
    const size_t start = html.find(Opening);
    if (start == html.npos) return std::nullopt;
    html.remove_prefix(start + Opening.size());
    // Without a closing quote this takes the rest of the page.
    return std::string(html.substr(0, html.find('\'')));
}

}  // namespace host
