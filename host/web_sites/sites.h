#pragma once

#include <map>
#include <optional>

#include "api/web_site_control/categorizer.h"
#include "host/core/host.h"
#include "qor/system/sync/snapshot.h"

namespace host {

/// What is known of a site, and by whom.
struct Site {
    using CategoryIds = wd::services::web_site_control::CategoryIds;

    wd::categorizer::CategorizationEntries categories = {};  ///< In the categoriser's database.
    std::optional<CategoryIds> cloud = {};                   ///< Without it the cloud is silent.
    uint32_t cloudDelayMs = 0;                               ///< With 0 it answers before its request returns.
    std::string address = {};                                ///< In the DNS.
};

/// As its server reads it (`ServedHost`), which is how the sites are known. Raises for a URL that does not parse.
std::string HostOf(std::u16string_view url);

/// The web as the categoriser, the cloud and the DNS know it: the scenario's "sites", which is a step too. Any thread.
class Sites : public Feature {
public:
    using Table = std::map<std::string, Site, std::less<>>;

    explicit Sites(Host&) {}

    void Configure(const Field& scenario) override;
    std::vector<std::string_view> StepKinds() const override { return {"sites"}; }
    Effect Read(const Field& step) override;

    /// Replaces what was known of that host name, however it is spelt, and with it of those below that have no entry of
    /// their own.
    void Set(const std::string& name, const Site& site);

    /// An empty one when nothing is known.
    Site Of(std::u16string_view url) const;

    std::shared_ptr<const Table> All() const { return sites_.Get(); }

private:
    qor::sync::Snapshot<Table> sites_;
};

/// A scenario's list of category ids.
Site::CategoryIds ReadCategoryIds(const Field& ids);

}  // namespace host
