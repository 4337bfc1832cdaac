#pragma once

#include "api/http/pipeline.h"
#include "qor/services.h"
#include "qor/text/ascii.h"

namespace wd::helpers {

/// The request line of a request or response session.
template <class Session>
SessionInformation GetSessionInformation(Session& session) {
    return qor::Fetch(*qor::Fetch(session, &Session::GetRequestHeader),
                      &wd::http::IRequestMessageHeader::GetRequestLine);
}

inline bool IsPostRequest(std::string_view method) {
    return qor::text::EqualsIgnoreCase(method, "POST");
}

inline bool IsSessionToBeAnalyzed(std::string_view method) {
    constexpr std::string_view Methods[] = {"GET", "POST", "PUT", "PATCH"};
    return std::ranges::any_of(Methods, [&](auto analyzed) { return qor::text::EqualsIgnoreCase(method, analyzed); });
}

}  // namespace wd::helpers
