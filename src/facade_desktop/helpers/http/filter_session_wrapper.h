#pragma once

#include "api/http/pipeline.h"
#include "qor/services.h"

namespace wd::http {

/// A request or response session whose getters return what they get, and raise when the host fails.
template <class Session>
class FilterSessionWrapper {
public:
    explicit FilterSessionWrapper(Session& session) : session_(&session) {}

    auto GetConnection() const { return qor::Fetch(*session_, &Session::GetConnection); }
    auto GetSessionController() const { return qor::Fetch(*session_, &Session::GetSessionController); }
    auto GetRequestHeader() const { return qor::Fetch(*session_, &Session::GetRequestHeader); }
    auto GetResponseHeader() const { return qor::Fetch(*session_, &Session::GetResponseHeader); }
    auto GetDataModifier() const { return qor::Fetch(*session_, &Session::GetDataModifier); }

    qor::String GetUrl() const { return qor::Fetch(*GetUrlObject(), &IUrl::GetText); }
    qor::WString GetWideUrl() const { return qor::Fetch(*GetUrlObject(), &IUrl::GetWideText); }

    /// Of the process that owns the connection.
    uint32_t GetProcessId() const { return qor::Fetch(*GetConnection(), &IConnection::GetInfo).processId; }

private:
    qor::objptr_t<IUrl> GetUrlObject() const { return qor::Fetch(*session_, &Session::GetUrl); }

    qor::objptr_t<Session> session_;
};

using RequestSession = FilterSessionWrapper<pipeline::IRequestFilterSession>;
using ResponseSession = FilterSessionWrapper<pipeline::IResponseFilterSession>;

}  // namespace wd::http
