#pragma once

#include "api/application_usage_control/facade.h"
#include "qor/object.h"

// The small objects that the task hands to the facade.

namespace wd::application_usage_control {

/// Puts a block request to the product.
class ApplicationBlockRequestResolver
    : public qor::SimpleObjectBase<parental_control::application_control::IApplicationBlockRequestResolver> {
public:
    using Context = parental_control::application_control::BlockRequestContext;
    using Request = parental_control::application_control::ApplicationBlockRequest;
    using HostResolver = parental_control::application_control::IHostRequestResolver;

    ApplicationBlockRequestResolver(qor::IServiceLocator* locator, Context context)
        : context_(std::move(context)), resolver_(qor::GetInterface<HostResolver>(locator)) {}

    qor::ResultCode ResolveBlockRequest(Request* request) override {
        parental_control::application_control::ResolverRequest envelope{request, Request::typeId, nullptr};
        return resolver_->Resolve(context_, &envelope);
    }

    qor::ResultCode ResolveReserved(Request*, uint32_t, uint32_t) override { return qor::result::NotImplemented; }

private:
    const Context context_;
    const qor::objptr_t<HostResolver> resolver_;
};

namespace ostrin {

struct EventsSenderStateChecker : qor::SimpleObjectBase<IEventsSenderStateChecker> {
    qor::ResultCode CheckSenderState(bool recordApplicationUsage, const service::CategoryIds&) override {
        return recordApplicationUsage ? qor::result::Ok : qor::result::False;
    }
};

}  // namespace ostrin
}  // namespace wd::application_usage_control

namespace wd::parental_control::application_control {

struct AppAdditionalTimeUsedGetterDummy : qor::SimpleObjectBase<IAppAdditionalTimeUsedGetter> {
    qor::ResultCode GetAdditionalTimeUsed(const uint64_t&, const PrincipalId&, qor::datetime::Duration* used) override {
        *used = {};
        return qor::result::Ok;
    }
};

}  // namespace wd::parental_control::application_control

namespace wd::app_content_categorizer_facade::deterministic {

/// Knows no game.
struct AppContentCategorizerDummy : qor::SimpleObjectBase<IAppContentCategorizer> {
    qor::ResultCode GetApplicationInfo(fc::GUID, qor::Optional<AppContentInfo>* info) override {
        *info = std::nullopt;
        return qor::result::Ok;
    }

    qor::ResultCode GetReserved(std::array<uint32_t, 2>* words) override {
        *words = {};
        return qor::result::Ok;
    }
};

}  // namespace wd::app_content_categorizer_facade::deterministic
