#include "services/app_content_categorizer/database_loader.h"

#include "qor/rtl/error_handling.h"
#include "qor/trace.h"
#include "services/app_content_categorizer/xml_helpers.h"

namespace wd::services::app_content_categorizer::deterministic {
namespace {

using namespace helpers::xml_helpers;
using helpers::DataBaseParsingError;
using enum qor::TraceLevel;

struct SummaryInfo {
    uint32_t version;
    uint32_t applicationsCount;
    qor::WString packageVersion;
};

SummaryInfo ReadSummary(Node& root) {
    const auto summary = GetNode(root, "Summary");
    return {ExtractNumericAttribute(*summary, "Version"), ExtractNumericAttribute(*summary, "ApplicationsCount"),
            GetString16Value(*summary, "PackageVersion")};
}

int HexDigitValue(char16_t digit) {
    if (digit >= u'0' && digit <= u'9') return digit - u'0';
    if (digit >= u'a' && digit <= u'f') return digit - u'a' + 10;
    if (digit >= u'A' && digit <= u'F') return digit - u'A' + 10;
    throw DataBaseParsingError(qor::result::Ok, u"Wrong hex number");
}

/// The bytes are taken in the order of the text.
qor::Hash16 ParseAppId(std::u16string_view text) {
    constexpr std::string_view Form = "00000000-0000-0000-0000-000000000000";
    if (text.size() != Form.size()) throw DataBaseParsingError(qor::result::Ok, u"AppId wrong length");

    qor::Hash16 id;
    size_t at = 0;
    for (uint8_t& byte : id) {
        if (Form[at] == '-' && text[at++] != u'-') {
            throw DataBaseParsingError(qor::result::Ok, u"AppId expected symbol '-'");
        }
        byte = static_cast<uint8_t>(HexDigitValue(text[at]) * 16 + HexDigitValue(text[at + 1]));
        at += 2;
    }
    return id;
}

AppInfo ReadApplication(Node& node) {
    AppInfo application{.id = ParseAppId(GetString16Value(node, "Id")),
                        .age = static_cast<uint8_t>(ExtractNumericAttribute(node, "Age"))};
    if (const auto categories = FindNode(node, "Categories", u"GetNode Categories failed")) {
        for (uint32_t i = 0, count = GetNodesCount(*categories); i < count; ++i) {
            application.categories.push_back(ExtractNumericAttribute(*GetNode(*categories, i), "Id"));
        }
    }
    return application;
}

}  // namespace

std::vector<Database> DatabaseLoader::LoadDatabases(helpers::IXmlStorageOpener& opener,
                                                    const data_storage_reader::Files& files,
                                                    DamagedDatabase damaged) const {
    std::vector<Database> databases;
    databases.reserve(files.size());
    for (const auto& file : files) {
        qor::Check(file, u"no unpacked database");
        try {
            databases.push_back(LoadDatabase(opener, *file));
        } catch (const DataBaseParsingError& error) {
            QOR_TRACE(tracer_, Warning) << "Load database failed: " << error;
            if (damaged == DamagedDatabase::FailsTheBuild) throw;
        }
    }
    return databases;
}

Database DatabaseLoader::LoadDatabase(helpers::IXmlStorageOpener& opener, data_storage_reader::IFile& file) const {
    qor::objptr_t<Node> root;
    helpers::CheckParsed(opener.OpenXmlStorage(&file, helpers::XmlStorageMode, root.put()), u"OpenXmlStorage");
    qor::Check(root, u"the database has no root node");

    const SummaryInfo summary = ReadSummary(*root);
    QOR_TRACE(tracer_, Warning) << "Loading database. "
                                << "Package version: " << summary.packageVersion << ", Version: " << summary.version
                                << ", Applications count: " << summary.applicationsCount;
    if (summary.applicationsCount == 0) return {};

    const auto applications = FindNode(*root, "Applications", u"GetNode Applications failed");
    return applications ? LoadApplications(*applications) : Database();
}

Database DatabaseLoader::LoadApplications(Node& applications) const {
    const uint32_t count = GetNodesCount(applications);
    Database database;
    database.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        try {
            const auto child = GetNode(applications, i);
            if (HasName(*child, "App")) database.push_back(ReadApplication(*child));
        } catch (const DataBaseParsingError& error) {
            QOR_TRACE(tracer_, Warning) << "Load application info failed (" << i << "): " << error;
        }
    }
    return database;
}

}  // namespace wd::services::app_content_categorizer::deterministic
