#include "services/file_transfer_control/helpers/recognizer.h"

#include "qor/services.h"

namespace wd::services::file_transfer_control::helper {
namespace {

/// These are known by their extensions alone.
bool IsExcludedFormat(FormatId format) {
    return format == FormatId{0x8940e804} || format == FormatId{0x5a0f32fe} || format == FormatId{0xf469ff32};
}

RecognizerRule BuildRuleTree(const Categories& categories) {
    RecognizerRule root;
    for (const FileTransferRuleKind category : categories) {
        root.children.push_back({.id = CategoryIds.Forward(category), .marker = RecognizerRule::Marker::Category});
    }
    return root;
}

void CollectCategoryFormats(IFormatCatalog& catalog, CategoryId category, qor::Vector<FormatId>& formats) {
    for (const CategoryRecord& subcategory : qor::Fetch(catalog, &IFormatCatalog::GetSubcategories, category)) {
        CollectCategoryFormats(catalog, subcategory.id, formats);
    }
    for (const FormatRecord& format : qor::Fetch(catalog, &IFormatCatalog::GetFormats, category)) {
        if (!IsExcludedFormat(format.id)) formats.push_back(format.id);
    }
}

}  // namespace

Recognizer CreateRecognizer(qor::IServiceLocator* locator, const Categories& categories) {
    const auto service = qor::GetInterface<IFormatRecognitionService>(locator);
    const RecognizerRule root = BuildRuleTree(categories);
    const auto catalog = qor::Fetch(*service, &IFormatRecognitionService::CreateCatalog, root);

    qor::Vector<FormatId> formats;
    for (const RecognizerRule& category : root.children) CollectCategoryFormats(*catalog, category.id, formats);
    return {qor::Fetch(*service, &IFormatRecognitionService::CreateMatcher, formats), catalog};
}

}  // namespace wd::services::file_transfer_control::helper
