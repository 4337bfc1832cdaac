#pragma once

#include <optional>

#include "api/http/pipeline.h"
#include "api/processes.h"
#include "qor/object.h"

namespace wd::helpers::word_control {

/// Opens a control's session for a request in the pipeline. Any thread.
class RequestReader {
public:
    /// `paramsName` is what traces call the control's record of parameters.
    RequestReader(qor::IServiceLocator* locator, const char* paramsName);

    /// Null for a request whose method is not watched.
    template <class Control, class Params, class Session>
    qor::objptr_t<Session> OpenSession(Control& control,
                                       qor::ResultCode (Control::*create)(const UserId*, const Params*, Session**),
                                       pipeline::IRequestFilterSession& session) const {
        std::optional<Request> request = Read(session);
        if (!request) return nullptr;
        const Params params{std::move(request->url), std::move(request->referer), Charset};
        return qor::Fetch(control, create, &request->userId, &params);
    }

private:
    struct Request {
        qor::String url;
        qor::String referer;
        UserId userId;
    };

    static constexpr const char* Charset = "utf-8";

    std::optional<Request> Read(pipeline::IRequestFilterSession& session) const;
    std::string_view TraceablePart(std::string_view url) const;

    qor::objptr_t<qor::ITracer> tracer_;
    qor::objptr_t<app_ctrl::IProcessMonitor> processes_;
    const char* paramsName_;
    bool mayTracePersonalInfo_;
};

}  // namespace wd::helpers::word_control
