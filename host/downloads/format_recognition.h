#pragma once

#include <functional>

#include "api/file_transfer_control.h"
#include "api/format_recognition.h"
#include "host/core/service.h"

namespace host {

namespace transfers = wd::services::file_transfer_control;

/// "archives", "programs", "audio" or "video", for 0 to 3.
std::string_view NameOfFileCategory(transfers::FileTransferRuleKind category);

/// Knows a few formats by their magic numbers and extensions.
class FormatRecognition : public Service<transfers::IFormatRecognitionService> {
public:
    using Properties = qor::Vector<transfers::SessionContextRecord>;

    qor::ResultCode CreateCatalog(const transfers::helper::RecognizerRule& root,
                                  transfers::IFormatCatalog** catalog) override;
    qor::ResultCode CreateMatcher(const qor::Vector<transfers::FormatId>& formats,
                                  transfers::IFormatMatcher** matcher) override;

    /// Hears what the module says of each download. Set before other threads run.
    std::function<void(const Properties&)> onDownload = [](const Properties&) {};

private:
    class Matcher;
};

}  // namespace host
