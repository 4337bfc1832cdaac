#pragma once

#include "api/application_usage_control/facade.h"
#include "qor/object.h"

// A service does not know for whom it works. These add the user to what leaves it.

namespace wd::services::application_usage_control {

class EventsSinkAdapter : public qor::ObjectBase<IApplicationUsageControlEventsSink> {
public:
    using Info = ApplicationSessionInfo;
    using ProductSink = wd::application_usage_control::IApplicationUsageControlEventsSink;

    EventsSinkAdapter(qor::IServiceLocator* locator, qor::objptr_t<ProductSink> productSink, UserId userId)
        : ObjectBase(locator), productSink_(std::move(productSink)), userId_(std::move(userId)) {}

    qor::ResultCode ApplicationStartBlocked(const Info& info, const DateTime& startTime,
                                            ApplicationRestriction restriction, const fc::GUID& eventId) override {
        return Forward(&ProductSink::ApplicationStartBlocked, info, startTime, restriction, eventId);
    }

    qor::ResultCode ApplicationSessionStarted(const Info& info, const DateTime& startTime,
                                              ApplicationRestriction restriction, const fc::GUID& eventId) override {
        return Forward(&ProductSink::ApplicationSessionStarted, info, startTime, restriction, eventId);
    }

    qor::ResultCode BeforeApplicationSessionEnded(const Info& info, ApplicationRestriction restriction,
                                                  const DateTime& endTime) override {
        return Forward(&ProductSink::BeforeApplicationSessionEnded, info, restriction, endTime);
    }

    qor::ResultCode StartApplicationSessionEnding(const Info& info, const DateTime& endTime,
                                                  const ProcessIds& processIds,
                                                  ApplicationRestriction restriction) override {
        return Forward(&ProductSink::StartApplicationSessionEnding, info, endTime, processIds, restriction);
    }

    qor::ResultCode StopApplicationSessionEnding(const Info& info, uint32_t wasTerminated) override {
        return Forward(&ProductSink::StopApplicationSessionEnding, info, wasTerminated);
    }

    qor::ResultCode ApplicationSessionEnded(const Info& info, const DateTime& startTime, const DateTime& endTime,
                                            SessionEndKind kind, ApplicationRestriction restriction,
                                            const fc::GUID& eventId) override {
        return Forward(&ProductSink::ApplicationSessionEnded, info, startTime, endTime, kind, restriction, eventId);
    }

private:
    template <class Event, class... Args>
    qor::ResultCode Forward(Event event, const Info& info, const Args&... args) {
        return Boundary([&] {
            return (*productSink_.*event)(
                {info.sessionId, info.applicationId, info.applicationHash, userId_, info.parentsCategoryIds}, args...);
        });
    }

    const qor::objptr_t<ProductSink> productSink_;
    const UserId userId_;
};

}  // namespace wd::services::application_usage_control

namespace wd::application_usage_control {

class BlockRequestResolverAdapter
    : public qor::SimpleObjectBase<parental_control::application_control::IApplicationBlockRequestResolver> {
public:
    using Request = parental_control::application_control::ApplicationBlockRequest;

    BlockRequestResolverAdapter(qor::objptr_t<IApplicationBlockRequestResolver> resolver, UserId userId)
        : resolver_(std::move(resolver)), userId_(std::move(userId)) {}

    qor::ResultCode ResolveBlockRequest(Request* request) override {
        return qor::Boundary(nullptr, [&] { return resolver_->ResolveBlockRequest(WithUser(request)); });
    }

    qor::ResultCode ResolveReserved(Request* request, uint32_t first, uint32_t second) override {
        return qor::Boundary(nullptr, [&] { return resolver_->ResolveReserved(WithUser(request), first, second); });
    }

private:
    Request* WithUser(Request* request) const {
        request->userId = userId_;
        return request;
    }

    const qor::objptr_t<IApplicationBlockRequestResolver> resolver_;
    const UserId userId_;
};

}  // namespace wd::application_usage_control
