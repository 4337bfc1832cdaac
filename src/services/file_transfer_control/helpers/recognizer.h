#pragma once

#include "api/file_transfer_control.h"
#include "api/format_recognition.h"
#include "internal/helpers/enum_tools/enum_converter.h"
#include "qor/objptr.h"

namespace wd::services::file_transfer_control::helper {

inline constexpr helpers::EnumConverter<FileTransferRuleKind, CategoryId, 4> CategoryIds{{
    {FileTransferRuleKind{0}, CategoryId{0x60f99047}},
    {FileTransferRuleKind{1}, CategoryId{0x04437cfe}},
    {FileTransferRuleKind{2}, CategoryId{0x4c61f043}},
    {FileTransferRuleKind{3}, CategoryId{0x7ee75149}},
}};

struct Recognizer {
    qor::objptr_t<IFormatMatcher> matcher;
    qor::objptr_t<IFormatCatalog> catalog;
};

/// Has the host make one for the formats of `categories`. Raises when it cannot, or for an unknown category.
Recognizer CreateRecognizer(qor::IServiceLocator* locator, const Categories& categories);

}  // namespace wd::services::file_transfer_control::helper
