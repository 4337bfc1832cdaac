/*
 * Answers forward and reverse lookups from the table of `Sites`. One `Resolvers` object is
 * registered under both class ids, and the cache hands back the very resolver it is given, so each
 * lookup reaches the table and sees its latest state.
 */
#include "host/web_sites/dns.h"

#include "qor/text/cast.h"

namespace host {

Dns::Dns(Host& host) : resolvers(host) {
    host.locator.Provide<IDnsCache>(*this);
    host.locator.ProvideHostClass(dns::IForwardResolver::classId, *resolvers.Identity());
    host.locator.ProvideHostClass(dns::IReverseLookuper::classId, *resolvers.Identity());
}

qor::ResultCode Dns::CreateCachedForwardResolver(dns::IForwardResolver* resolver, dns::IForwardResolver** out) {
    return Serve([&] { HandOut(*resolver, out); });
}

qor::ResultCode Dns::CreateCachedReverseLookuper(dns::IReverseLookuper* lookuper, dns::IReverseLookuper** out) {
    return Serve([&] { HandOut(*lookuper, out); });
}

qor::ResultCode Dns::Resolvers::Configure(const dns::ResolverConfiguration* configuration) {
    return Serve([&] { configured = configuration->value; });
}

qor::ResultCode Dns::Resolvers::Resolve(const qor::WString& name, const uint64_t*,
                                        qor::Vector<qor::String>* addresses) {
    return Serve([&] {
        onLookup();
        const std::string address = sites_.Of(name).address;
        if (address.empty()) return qor::result::NotFound;
        addresses->emplace_back(address);
        return qor::result::Ok;
    });
}

qor::ResultCode Dns::Resolvers::Resolve(const qor::String& address, const uint64_t*, qor::Vector<qor::WString>* names) {
    return Serve([&] {
        onLookup();
        // The snapshot keeps the table alive and unchanged during the loop, even if a step
        // replaces sites meanwhile. Only names with an entry of their own are found here, unlike
        // in the forward lookup.
        const auto sites = sites_.All();
        for (const auto& [name, site] : *sites) {
            if (address == site.address) names->push_back(qor::text::NarrowToWide(name));
        }
        return names->empty() ? qor::result::NotFound : qor::result::Ok;
    });
}

}  // namespace host
