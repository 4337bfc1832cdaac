#pragma once

#include <optional>

#include "api/social_network_control/facade.h"
#include "facade_desktop/helpers/http/filter_session_wrapper.h"
#include "facade_desktop/helpers/http/header_fields.h"
#include "internal/helpers/user_info/extract_user_id.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"
#include "qor/text/cast.h"

namespace wd::social_network_control {

/// Asks the host for the process and its user once, and for everything else each time.
template <class Session>
class HttpSessionPropertiesImpl : public qor::ObjectBase<IHttpSessionProperties> {
public:
    HttpSessionPropertiesImpl(qor::IServiceLocator* locator, Session& session)
        : ObjectBase(locator), session_(session), processes_(qor::GetInterface<app_ctrl::IProcessMonitor>(locator)) {}

    qor::ResultCode GetUrl(qor::WString* url) override {
        return Boundary([&] { *url = qor::text::NarrowToWide(session_.GetUrl()); });
    }

    qor::ResultCode GetProcessId(uint32_t* processId) override {
        return Boundary([&] { *processId = ProcessId(); });
    }

    qor::ResultCode GetUserId(UserId* userId) override {
        return Boundary([&] {
            const uint32_t processId = ProcessId();
            const qor::sync::LockGuard guard(lock_);
            if (userId_.empty()) userId_ = helpers::ExtractUserId(processId, processes_.get());
            *userId = userId_;
        });
    }

    qor::ResultCode GetHeaderField(const qor::String& name, qor::String* value) override {
        return Boundary([&] {
            const auto header = qor::query_interface_cast<http::IMessageHeader>(OwnHeader());
            *value = http::ExtractHeaderField(*header, name.c_str());
        });
    }

private:
    auto OwnHeader() const {
        if constexpr (std::same_as<Session, pipeline::IRequestFilterSession>) {
            return session_.GetRequestHeader();
        } else {
            return session_.GetResponseHeader();
        }
    }

    uint32_t ProcessId() {
        if (const qor::sync::LockGuard guard(lock_); processId_) return *processId_;
        const uint32_t processId = session_.GetProcessId();
        const qor::sync::LockGuard guard(lock_);
        return processId_.emplace(processId);
    }

    const http::FilterSessionWrapper<Session> session_;
    const qor::objptr_t<app_ctrl::IProcessMonitor> processes_;

    qor::sync::CriticalSection lock_;
    std::optional<uint32_t> processId_;
    UserId userId_;
};

}  // namespace wd::social_network_control
