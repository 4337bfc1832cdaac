/*
 * Collects the categorisation records that callers send and hands them over in batches, with one
 * lock around the list that both sides share.
 */
#include "host/web_sites/statistics_sender.h"

namespace host {

StatisticsSender::StatisticsSender(Host& host) : transcript_(host.transcript) {
    host.locator.Provide<IStatisticsSender>(*this);
}

qor::ResultCode StatisticsSender::Send(const qor::SerObjHolder* holder, uint32_t) {
    return Serve([&] {
        // The cast below depends on this check.
        if (holder->descriptor()->typeId != Record::serTypeId) return qor::result::InvalidType;
        const auto& record = *static_cast<const Record*>(holder->object());
        if (refusedUrl && record.url == *refusedUrl) return qor::result::AccessDenied;

        const std::lock_guard guard(lock_);
        // While muted, the record is dropped and the sender still gets `Ok`.
        if (!transcript_.IsMuted()) records_.push_back(record);
        return qor::result::Ok;
    });
}

std::vector<StatisticsSender::Record> StatisticsSender::Take() {
    const std::lock_guard guard(lock_);
    return std::exchange(records_, {});
}

}  // namespace host
