#include "services/file_transfer_control/session.h"

#include <set>

#include "services/file_transfer_control/helpers/recognizer.h"

namespace wd::services::file_transfer_control {

Session::Session(qor::IServiceLocator* locator, qor::objptr_t<IFormatCatalog> catalog,
                 qor::objptr_t<IFormatRecognitionSession> recognition,
                 std::shared_ptr<const FileTransferControlSettings> settings)
    : ObjectBase(locator),
      catalog_(std::move(catalog)),
      recognition_(std::move(recognition)),
      settings_(std::move(settings)) {}

qor::ResultCode Session::ProcessData(const qor::ByteRange* chunk) {
    return Boundary([&] {
        qor::Check(chunk);
        Recognize(*chunk);
    });
}

qor::ResultCode Session::EndOfData() {
    return Boundary([&] {
        Recognize({});
        Conclude({});
    });
}

qor::ResultCode Session::GetVerdict(FileTransferControlVerdict* verdict) {
    return Boundary([&] {
        qor::Check(verdict);
        *verdict = Verdict();
    });
}

void Session::Recognize(const qor::ByteRange& chunk) {
    if (Verdict().isFinal) return;
    FormatDetails format;
    const qor::ResultCode answer = recognition_->Recognize(&chunk, &format);
    if (answer == qor::result::Ok) {
        Conclude(Judge(format.id));
    } else if (answer == qor::result::False) {
        Conclude({});
    } else if (answer != qor::result::BufferTooSmall) {
        qor::CheckResult(answer);
    }
}

FileTransferControlVerdict Session::Judge(FormatId format) const {
    using enum FileTransferControlVerdict::Action;
    std::set<FileTransferRuleKind> categories;
    for (const CategoryRecord& category : qor::Fetch(*catalog_, &IFormatCatalog::GetFormatCategories, format)) {
        categories.insert(helper::CategoryIds.Backward(category.id));
    }

    for (const FileTransferRuleKind denied : settings_->deniedCategories) {
        if (categories.contains(denied)) return FileTransferControlVerdict::Of(Deny, denied);
    }
    for (const FileTransferRuleKind monitored : settings_->monitoredCategories) {
        if (categories.contains(monitored)) return FileTransferControlVerdict::Of(Allow, monitored);
    }
    return {};
}

FileTransferControlVerdict Session::Verdict() const {
    const qor::sync::LockGuard guard(verdictLock_);
    return verdict_;
}

void Session::Conclude(const FileTransferControlVerdict& verdict) {
    const qor::sync::LockGuard guard(verdictLock_);
    if (!verdict_.isFinal) verdict_ = verdict;
}

}  // namespace wd::services::file_transfer_control
