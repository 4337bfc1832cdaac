/*
 * Keeps the table of sites and finds the entry that applies to a URL. Scenario fields are first
 * parsed into a list of entries, which `Set` then stores under their served host name. Readers
 * work on a snapshot, so an update does not disturb a search already under way.
 */
#include "host/web_sites/sites.h"

#include "host/http/served_address.h"
#include "host/scenario/field.h"
#include "qor/network/url.h"
#include "qor/text/cast.h"

namespace host {
namespace {

using Entries = std::vector<std::pair<std::string, Site>>;

Site ReadSite(const Field& field) {
    Site site;
    for (const uint32_t id : ReadCategoryIds(field["categories"])) {
        site.categories.push_back({id, wd::categorizer::CategorizationEntry::Database});
    }
    // Filled only if the field is there, since an absent value means silence, which differs from
    // an answer without categories.
    if (field["cloud"]) site.cloud = ReadCategoryIds(field["cloud"]);
    site.cloudDelayMs = field["cloudDelayMs"].Number(0);
    site.address = field["address"].Text("");
    return site;
}

Entries ReadSites(const Field& sites) {
    Entries entries;
    // The order of the scenario is kept, so of two spellings of one host the later wins.
    for (const Field& site : sites.Members()) entries.emplace_back(site.Name(), ReadSite(site));
    return entries;
}

}  // namespace

std::string HostOf(std::u16string_view url) {
    return ServedHost(qor::text::WideToStdString(qor::network::ParseUrl(url).host));
}

Site::CategoryIds ReadCategoryIds(const Field& ids) {
    Site::CategoryIds read;
    for (const Field& id : ids.Items()) read.push_back(id.Number());
    return read;
}

void Sites::Configure(const Field& scenario) {
    for (const auto& [name, site] : ReadSites(scenario["sites"])) Set(name, site);
}

Effect Sites::Read(const Field& step) {
    if (!step["sites"]) return {};
    // Parsing happens while the step is read; the effect only stores the entries.
    return [this, entries = ReadSites(step["sites"])] {
        for (const auto& [name, site] : entries) Set(name, site);
    };
}

void Sites::Set(const std::string& name, const Site& site) {
    sites_.Update([&](Table& sites) { sites[ServedHost(name)] = site; });
}

Site Sites::Of(std::u16string_view url) const {
    const auto sites = All();
    const std::string host = HostOf(url);
    // Tries the host and then each parent: "a.b.test", "b.test", "test". The search comes before
    // the check for a dot so that the last label is tried too. `name` points into `host`.
    for (std::string_view name = host;; name.remove_prefix(name.find('.') + 1)) {
        if (const auto found = sites->find(name); found != sites->end()) return found->second;
        if (name.find('.') == name.npos) return {};
    }
}

}  // namespace host
