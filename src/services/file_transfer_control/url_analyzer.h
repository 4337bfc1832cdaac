#pragma once

#include <map>
#include <set>

#include "api/file_transfer_control.h"
#include "api/format_recognition.h"

namespace wd::services::file_transfer_control {

/// What follows the last dot in the last segment of `path`; empty when there is no such dot.
std::string_view FindFileExtension(std::string_view path);

/// Judges a download by the extension in its address, whatever its case.
class UrlAnalyzer {
public:
    /// Allows everything.
    UrlAnalyzer() = default;

    /// Raises when the catalogue fails.
    UrlAnalyzer(IFormatCatalog& catalog, const Categories& denied);

    /// Raises `UrlSyntaxError`.
    FileTransferControlVerdict AnalyzeUrl(std::string_view url) const;

private:
    std::map<FileTransferRuleKind, std::set<qor::WString>> extensions_;  // in lower case
};

}  // namespace wd::services::file_transfer_control
