#pragma once

#include <memory>

#include "api/file_transfer_control.h"
#include "api/format_recognition.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::services::file_transfer_control {

/// Judges one download by the format that the host recognises in its bytes.
class Session : public qor::ObjectBase<IFileTransferControlSession> {
public:
    Session(qor::IServiceLocator* locator, qor::objptr_t<IFormatCatalog> catalog,
            qor::objptr_t<IFormatRecognitionSession> recognition,
            std::shared_ptr<const FileTransferControlSettings> settings);

    qor::ResultCode ProcessData(const qor::ByteRange* chunk) override;
    qor::ResultCode EndOfData() override;
    qor::ResultCode GetVerdict(FileTransferControlVerdict* verdict) override;

private:
    void Recognize(const qor::ByteRange& chunk);
    FileTransferControlVerdict Judge(FormatId format) const;

    FileTransferControlVerdict Verdict() const;

    /// Unless there is a final verdict already.
    void Conclude(const FileTransferControlVerdict& verdict);

    const qor::objptr_t<IFormatCatalog> catalog_;
    const qor::objptr_t<IFormatRecognitionSession> recognition_;
    const std::shared_ptr<const FileTransferControlSettings> settings_;

    mutable qor::sync::CriticalSection verdictLock_;
    FileTransferControlVerdict verdict_{.isFinal = false};
};

}  // namespace wd::services::file_transfer_control
