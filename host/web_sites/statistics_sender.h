#pragma once

#include "api/web_site_control/statistics.h"
#include "host/core/host.h"

namespace host {

/// Keeps the categorisation statistics, unless the transcript is muted.
class StatisticsSender : public Feature,
                         public Service<wd::categorization::categorization_statistics_sink::IStatisticsSender> {
public:
    using Record = webnetstat::WebNetStatUrlFltStat;

    explicit StatisticsSender(Host& host);

    qor::ResultCode Send(const qor::SerObjHolder* holder, uint32_t flags) override;

    /// The records since the last call.
    std::vector<Record> Take();

    /// The record of this URL is refused. Set before other threads run.
    std::optional<qor::String> refusedUrl;

private:
    const Transcript& transcript_;

    std::mutex lock_;
    std::vector<Record> records_;
};

}  // namespace host
