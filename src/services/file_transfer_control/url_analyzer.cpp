#include "services/file_transfer_control/url_analyzer.h"

#include "platform/unicode.h"
#include "qor/network/escapes.h"
#include "qor/network/url.h"
#include "qor/services.h"
#include "qor/text/cast.h"
#include "services/file_transfer_control/helpers/recognizer.h"

namespace wd::services::file_transfer_control {
namespace {

qor::WString ToLower(qor::WString text) {
    for (char16_t& unit : text) unit = platform::ToLower(unit);
    return text;
}

void CollectExtensions(IFormatCatalog& catalog, CategoryId category, std::set<qor::WString>& extensions) {
    for (const FormatRecord& format : qor::Fetch(catalog, &IFormatCatalog::GetFormats, category)) {
        const FormatDetails details = qor::Fetch(catalog, &IFormatCatalog::GetFormatDetails, format.id);
        for (const qor::WString& extension : details.extensions) extensions.insert(ToLower(extension));
    }
    for (const CategoryRecord& subcategory : qor::Fetch(catalog, &IFormatCatalog::GetSubcategories, category)) {
        CollectExtensions(catalog, subcategory.id, extensions);
    }
}

}  // namespace

std::string_view FindFileExtension(std::string_view path) {
    const size_t last = path.find_last_of("/\\.");
    return last != path.npos && path[last] == '.' ? path.substr(last + 1) : std::string_view();
}

UrlAnalyzer::UrlAnalyzer(IFormatCatalog& catalog, const Categories& denied) {
    for (const FileTransferRuleKind category : denied) {
        CollectExtensions(catalog, helper::CategoryIds.Forward(category), extensions_[category]);
    }
}

FileTransferControlVerdict UrlAnalyzer::AnalyzeUrl(std::string_view url) const {
    // The server reads "setup%2E%65xe" as "setup.exe".
    const std::string path = qor::network::DecodeUnreserved(qor::network::ParseUrl(url).path);
    const qor::WString extension = ToLower(qor::text::NarrowToWide(FindFileExtension(path)));
    for (const auto& [category, extensions] : extensions_) {
        if (extensions.contains(extension)) {
            return FileTransferControlVerdict::Of(FileTransferControlVerdict::Action::Deny, category);
        }
    }
    return {};
}

}  // namespace wd::services::file_transfer_control
