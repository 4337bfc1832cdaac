#pragma once

#include "api/web_site_control/url_reputation.h"
#include "host/web_sites/sites.h"

namespace host {

namespace reputation = wd::url_reputation::wcc;

/// The URL-reputation service, which answers from `Sites`. It holds a notifier only while an answer is on its way.
class Cloud : public Feature, public Service<reputation::IUrlReputationService> {
public:
    class Requester : public Service<reputation::IUrlReputationRequester> {
    public:
        explicit Requester(Host& host) : sites_(host.Get<Sites>()), timer_(host.clock.timer) {}

        qor::ResultCode Request(const qor::WString& url, reputation::IResponseNotifier* notifier,
                                reputation::IUrlReputationRequest** request) override;

        std::atomic<size_t> requests = 0;

    private:
        const Sites& sites_;
        qor::ITimer& timer_;
    };

    explicit Cloud(Host& host);

    qor::ResultCode CreateRequester(const reputation::RequesterKind* kind,
                                    reputation::IUrlReputationRequester** requester) override;

    Requester prefetches;
    Requester verdicts;
};

}  // namespace host
