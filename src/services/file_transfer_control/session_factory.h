#pragma once

#include <memory>

#include "qor/system/sync/lock.h"
#include "services/file_transfer_control/helpers/recognizer.h"

namespace wd::services::file_transfer_control {

/// What the host's matcher is told of a download. Raises `UrlSyntaxError`.
qor::Vector<SessionContextRecord> BuildSessionProperties(const FileTransferSessionParams& params);

/// Makes the sessions for one version of the settings. Any thread.
class SessionFactory {
public:
    SessionFactory(helper::Recognizer recognizer, const FileTransferControlSettings& settings)
        : settings_(std::make_shared<const FileTransferControlSettings>(settings)),
          recognizer_(std::move(recognizer)) {}

    /// Raises on failure.
    qor::objptr_t<IFileTransferControlSession> CreateSession(qor::IServiceLocator* locator,
                                                             const FileTransferSessionParams& params) const;

private:
    const std::shared_ptr<const FileTransferControlSettings> settings_;

    mutable qor::sync::CriticalSection matcherLock_;  // the host's matcher takes one call at a time
    const helper::Recognizer recognizer_;
};

}  // namespace wd::services::file_transfer_control
