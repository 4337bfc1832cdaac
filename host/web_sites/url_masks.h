#pragma once

#include "api/web_site_control/url_masks.h"
#include "host/core/host.h"

namespace host {

/// The URL parser and the mask factory.
///
/// A mask is a host with an optional path, in which `*` stands for any text. Case, scheme, port and query count for
/// nothing. Without a path it covers the whole host. Expanded, it also covers the hosts below its own, and the path's
/// own segments and those below them. One that is empty or has a blank is refused. A name and its address match each
/// other, as far as the resolver knows. Both sides are read as a server reads them (`ServedHost`, `ServedPath`): a name
/// may end in a dot, and a path may escape unreserved characters, hold letters outside ASCII escaped or not, double its
/// slashes and hold "." and ".." segments.
class UrlMasks : public Feature {
public:
    struct Factory : Service<url_mask_processing::IUrlMaskFactory> {
        qor::ResultCode CreateMaskList(const qor::Vector<url_mask_processing::UrlMaskRecord>* masks,
                                       url_mask_processing::IUrlMaskList** list) override;
        qor::ResultCode CreateMask(const qor::Vector<qor::WString>* masks, bool needExpandMask,
                                   url_mask_processing::IUrlMask** mask) override;
    };

    struct Parser : Service<url_mask_processing::IUrlParser> {
        qor::ResultCode Parse(const qor::WString& url, wd::services::IHostResolver* resolver,
                              url_mask_processing::IParsedUrl** parsed) override;

        /// Runs whenever a parsed URL is held against a mask. Set before other threads run.
        std::function<void()> onMatch = [] {};
    };

    explicit UrlMasks(Host& host);

    Factory factory;
    Parser parser;
};

}  // namespace host
