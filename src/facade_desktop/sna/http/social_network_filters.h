#pragma once

#include "api/social_network_control/facade.h"
#include "facade_desktop/helpers/http/filter.h"
#include "facade_desktop/helpers/http/filter_session_wrapper.h"

namespace wd::social_network_control {

class SessionDataModifierAdapter {
public:
    explicit SessionDataModifierAdapter(qor::objptr_t<pipeline::IDataModifier> modifier)
        : modifier_(std::move(modifier)) {}

    /// Puts `bytes` in the place of the `count` bytes at `position`. Either may be none.
    void Apply(uint32_t position, size_t count, const qor::Bytes& bytes) const;

private:
    qor::objptr_t<pipeline::IDataModifier> modifier_;
};

/// Gathers a body, and at its end writes over it what the analyser makes of it.
class RequestFilterImpl : public helpers::FilterBase {
public:
    RequestFilterImpl(qor::IServiceLocator* locator, qor::objptr_t<IHttpRequestAnalyzer> analyzer,
                      const http::RequestSession& session);

    qor::ResultCode OnData(const qor::ByteRange* chunk) override;
    qor::ResultCode OnEndOfData() override;

private:
    static inline helpers::FilterTracePrefix prefix_{"request_filter:"};

    const qor::objptr_t<IHttpRequestAnalyzer> analyzer_;
    const SessionDataModifierAdapter modifier_;
    const qor::objptr_t<pipeline::ISessionController> controller_;
    qor::Bytes body_;
};

/// Replaces each chunk as it passes, for as long as the analyser follows the response.
class ResponseFilterImpl : public helpers::FilterBase {
public:
    ResponseFilterImpl(qor::IServiceLocator* locator, qor::objptr_t<IHttpResponseAnalyzer> analyzer,
                       const http::ResponseSession& session);

    qor::ResultCode OnData(const qor::ByteRange* chunk) override;
    qor::ResultCode OnEndOfData() override;

private:
    static inline helpers::FilterTracePrefix prefix_{"response_filter:"};

    const qor::objptr_t<IHttpResponseAnalyzer> analyzer_;
    const SessionDataModifierAdapter modifier_;
    const qor::objptr_t<pipeline::ISessionController> controller_;
    uint32_t outputOffset_ = 0;  ///< Where the next chunk lies, after all changes so far.
};

}  // namespace wd::social_network_control
