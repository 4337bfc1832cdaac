/*
 * Has the host compile each configured mask once, at construction, and afterwards only asks a
 * parsed URL to try them in the order of the settings, stopping at the first that matches. An
 * empty list matches nothing.
 */
#include "services/web_site_control/url_mask_processing/url_mask.h"

#include "qor/services.h"

namespace wd::services::web_site_control {
namespace {

using namespace url_mask_processing;

qor::objptr_t<IUrlMask> CreateUrlMask(const UrlMaskSettings& entry, IUrlMaskFactory& factory) {
    // The factory takes a list, so the single text is wrapped.
    const qor::Vector<qor::WString> texts = {entry.urlMask};
    return qor::Fetch(factory, &IUrlMaskFactory::CreateMask, &texts, entry.needExpandMask);
}

}  // namespace

UrlMasksList::UrlMasksList(const UrlMasksSettings& settings, IUrlMaskFactory& factory) {
    masks_.reserve(settings.size());
    for (const UrlMaskSettings& entry : settings) masks_.push_back(CreateUrlMask(entry, factory));
}

bool UrlMasksList::Match(IParsedUrl& url) const {
    return std::ranges::any_of(masks_,
                               [&](const auto& mask) { return qor::Fetch(url, &IParsedUrl::Match, mask.get()); });
}

}  // namespace wd::services::web_site_control
