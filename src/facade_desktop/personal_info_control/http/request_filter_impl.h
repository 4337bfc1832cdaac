#pragma once

#include "api/personal_info_control.h"
#include "facade_desktop/helpers/http/blocking_filter.h"

namespace wd::personal_info_control {

/// Lets a request go on chunk by chunk until personal data turns up, and denies it from then on.
class RequestFilterImpl : public helpers::BlockingFilter<pipeline::IRequestFilterSession, IResponseProviderLocator> {
public:
    /// Denies the request at once for data in its URL.
    RequestFilterImpl(qor::IServiceLocator* locator, pipeline::IRequestFilterSession& session,
                      std::shared_ptr<const Services> services, qor::objptr_t<IPersonalInfoControlSession> words);

    qor::ResultCode OnData(const qor::ByteRange* chunk) override;
    qor::ResultCode OnEndOfData() override { return qor::result::Ok; }

private:
    /// Tells whether it has denied.
    bool DenyIfAnythingFound(const char* verdictName);

    static inline helpers::FilterTracePrefix prefix_{"request_filter:"};

    const qor::objptr_t<IPersonalInfoControlSession> words_;
};

}  // namespace wd::personal_info_control
