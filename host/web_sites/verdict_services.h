#pragma once

#include "host/desktop/processes.h"
#include "host/web_sites/categorizer.h"
#include "host/web_sites/cloud.h"
#include "host/web_sites/dns.h"
#include "host/web_sites/statistics_sender.h"
#include "host/web_sites/url_masks.h"

namespace host {

/// All that web-site verdicts need, and the locator's answers for the module's two factories.
struct VerdictServices : Feature {
    explicit VerdictServices(Host& host);

    Processes& processes;
    Sites& sites;
    Dns& dns;
    UrlMasks& masks;
    Categorizer& categorizer;
    Cloud& cloud;
    StatisticsSender& statistics;
};

}  // namespace host
