#include "facade_desktop/helpers/word_control/request_reader.h"

#include "api/task/task.h"
#include "facade_desktop/helpers/http/filter_session_wrapper.h"
#include "facade_desktop/helpers/http/header_fields.h"
#include "internal/helpers/pipeline/session_information.h"
#include "internal/helpers/text/conversions.h"
#include "internal/helpers/user_info/extract_user_id.h"

namespace wd::helpers::word_control {

RequestReader::RequestReader(qor::IServiceLocator* locator, const char* paramsName)
    : tracer_(qor::GetInterface<qor::ITracer>(locator)),
      processes_(qor::GetInterface<app_ctrl::IProcessMonitor>(locator)),
      paramsName_(paramsName),
      mayTracePersonalInfo_(parental_control::QueryHostOption(locator)) {}

std::optional<RequestReader::Request> RequestReader::Read(pipeline::IRequestFilterSession& session) const {
    if (!IsSessionToBeAnalyzed(GetSessionInformation(session).method)) return std::nullopt;

    const wd::http::RequestSession wrapper(session);
    Request request{.url = ConvertUcs2ToUtf8(wrapper.GetWideUrl()),
                    .referer = wd::http::ExtractHeaderField(*wrapper.GetRequestHeader(), "Referer"),
                    .userId = ExtractUserId(wrapper.GetProcessId(), processes_.get())};
    QOR_TRACE(tracer_, qor::TraceLevel::Progress)
        << "Try to create personal info session for user " << request.userId << ", with " << paramsName_
        << " url = " << TraceablePart(request.url) << ", referer = " << TraceablePart(request.referer)
        << ", charset = " << Charset << " }";
    return request;
}

/// What follows the host's name may be the very data that is looked for.
std::string_view RequestReader::TraceablePart(std::string_view url) const {
    if (mayTracePersonalInfo_) return url;
    constexpr std::string_view Delimiters = "/?#";
    const std::string_view scheme = url.substr(0, url.find_first_of(Delimiters));
    const bool hasScheme = url.substr(scheme.size()).starts_with("//");
    return hasScheme ? url.substr(0, url.find_first_of(Delimiters, scheme.size() + 2)) : scheme;
}

}  // namespace wd::helpers::word_control
