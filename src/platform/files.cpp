#include "platform/files.h"

namespace platform {
namespace {

bool IsSeparator(char16_t unit) {
    return unit == u'\\' || unit == u'/';
}

bool IsLetter(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}

bool IsAbsolute(std::u16string_view folder) {
    const bool onDrive = folder.size() >= 3 && IsLetter(folder[0]) && folder[1] == u':' && IsSeparator(folder[2]);
    const bool onServer = folder.size() >= 3 && IsSeparator(folder[0]) && IsSeparator(folder[1]);
    return onDrive || onServer;
}

}  // namespace

std::optional<std::u16string> PathInFolder(std::u16string_view folder, std::u16string_view name) {
    if (!IsAbsolute(folder)) return std::nullopt;
    std::u16string path(folder);
    if (!IsSeparator(path.back())) path += u'\\';
    return path += name;
}

}  // namespace platform
