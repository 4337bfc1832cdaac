#pragma once

#include <vector>

#include "api/data_storage.h"
#include "qor/rtl/guid.h"
#include "services/app_content_categorizer/categorizer.h"

namespace wd::services::app_content_categorizer::deterministic {

struct AppInfo {
    qor::Hash16 id = {};
    uint8_t age = 0;
    qor::Vector<uint32_t> categories;
};

/// In the order of its file, which is to be that of the ids.
using Database = std::vector<AppInfo>;

/// Reads rating databases. A damaged entry is traced and left out. A damaged file is traced, and then raises
/// `DataBaseParsingError` or is left out as `damaged` says. Any other failure raises.
class DatabaseLoader {
public:
    explicit DatabaseLoader(qor::ITracer* tracer) : tracer_(tracer) {}

    std::vector<Database> LoadDatabases(helpers::IXmlStorageOpener& opener, const data_storage_reader::Files& files,
                                        DamagedDatabase damaged) const;

private:
    Database LoadDatabase(helpers::IXmlStorageOpener& opener, data_storage_reader::IFile& file) const;
    Database LoadApplications(data_storage_reader::IXmlStorageNode& applications) const;

    qor::ITracer* const tracer_;
};

}  // namespace wd::services::app_content_categorizer::deterministic
