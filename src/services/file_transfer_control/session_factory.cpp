#include "services/file_transfer_control/session_factory.h"

#include "qor/network/url.h"
#include "qor/text/ascii.h"
#include "qor/text/cast.h"
#include "services/file_transfer_control/session.h"

namespace wd::services::file_transfer_control {
namespace {

/// The top-level type: "application" for "application/zip". Empty unless the text begins with a word.
std::string_view ParseMimeType(std::string_view text) {
    const auto isInWord = [](char c) { return qor::text::IsAsciiLetter(c) || qor::text::IsAsciiDigit(c) || c == '_'; };
    text = qor::text::TrimLeft(text);
    return {text.begin(), std::ranges::find_if_not(text, isInWord)};
}

}  // namespace

qor::Vector<SessionContextRecord> BuildSessionProperties(const FileTransferSessionParams& params) {
    using Key = SessionContextRecord::Key;
    qor::Vector<SessionContextRecord> properties;
    const auto add = [&](Key key, const auto& value) { properties.push_back({key, qor::types::variant_t(value)}); };

    if (!params.url.empty()) add(Key::Path, qor::text::NarrowToWide(qor::network::ExtractUrlPath(params.url)));
    if (!params.contentType.empty()) add(Key::MediaType, qor::text::NarrowToWide(ParseMimeType(params.contentType)));
    if (params.contentLength != 0) add(Key::Length, params.contentLength);
    return properties;
}

qor::objptr_t<IFileTransferControlSession> SessionFactory::CreateSession(
    qor::IServiceLocator* locator, const FileTransferSessionParams& params) const {
    const auto properties = BuildSessionProperties(params);
    qor::sync::LockGuard guard(matcherLock_);
    auto recognition = qor::Fetch(*recognizer_.matcher, &IFormatMatcher::CreateSession, &properties);
    guard.Unlock();
    return qor::CreateInstance<Session>(locator, recognizer_.catalog, std::move(recognition), settings_);
}

}  // namespace wd::services::file_transfer_control
