#pragma once

#include "api/web_site_control/host_resolver.h"
#include "host/web_sites/sites.h"

namespace host {

namespace dns = wd::helpers::host_resolver;

/// Both resolvers, which know the addresses of `Sites`, and a cache that remembers nothing.
class Dns : public Feature, public Service<dns::IDnsCache> {
public:
    class Resolvers : public Service<dns::IForwardResolver, dns::IReverseLookuper, dns::IResolverConfiguration> {
    public:
        explicit Resolvers(Host& host) : sites_(host.Get<Sites>()) {}

        qor::ResultCode Configure(const dns::ResolverConfiguration* configuration) override;
        qor::ResultCode Resolve(const qor::WString& name, const uint64_t*,
                                qor::Vector<qor::String>* addresses) override;
        qor::ResultCode Resolve(const qor::String& address, const uint64_t*, qor::Vector<qor::WString>* names) override;

        std::atomic<uint32_t> configured = 0;

        /// Runs in each lookup. Set before other threads run.
        std::function<void()> onLookup = [] {};

    private:
        const Sites& sites_;
    };

    explicit Dns(Host& host);

    qor::ResultCode CreateCachedForwardResolver(dns::IForwardResolver* resolver, dns::IForwardResolver** out) override;
    qor::ResultCode CreateCachedReverseLookuper(dns::IReverseLookuper* lookuper, dns::IReverseLookuper** out) override;

    Resolvers resolvers;
};

}  // namespace host
