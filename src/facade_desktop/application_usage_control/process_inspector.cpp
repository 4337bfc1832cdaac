#include "facade_desktop/application_usage_control/process_inspector.h"

#include "api/process_events.h"
#include "internal/helpers/process_info/categories.h"
#include "internal/helpers/process_info/process_wrappers.h"
#include "internal/helpers/user_info/extract_user_id.h"
#include "qor/services.h"
#include "qor/trace.h"

namespace wd::application_usage_control {
namespace {

using app_ctrl::IProcess;

constexpr auto UsageMonitorCategoryIds =
    app_ctrl::BuiltInCategoryIds(0x6d, 0x63, 0x16, 0x4f, 0x4b, 0x80000079, 0x80000081);

}  // namespace

std::optional<service::ApplicationInfo> ProcessInspector::BuildApplicationInfo(IProcess& process, bool quietly) const {
    service::ApplicationInfo info;
    const qor::ResultCode answer = qor::Boundary(quietly ? nullptr : tracer_.get(), [&] {
        const auto application = helpers::GetProcessApplication(process);
        info.applicationHash = GetApplicationHash(*application);
        info.parentsCategoryIds = helpers::GetApplicationParentCategoryIds(process, *categorizer_);
        erase_if(info.parentsCategoryIds,
                 [](const fc::GUID& id) { return std::ranges::count(app_ctrl::ApplicationCategoryIds, id) == 0; });
        if (const auto id = helpers::TryGetApplicationCategoryId(process, *categorizer_))
            info.applicationCategoryId = *id;
        info.applicationId = helpers::GetApplicationId(*application);
        info.processId = helpers::GetProcessId(process);
    });
    if (qor::Failed(answer)) return std::nullopt;
    return info;
}

StoppedProcessInfo ProcessInspector::BuildStoppedProcessInfo(IProcess& process) const {
    const auto application = helpers::GetProcessApplication(process);
    return {helpers::ExtractUserIdFromProcess(process), helpers::GetProcessId(process),
            GetApplicationHash(*application), helpers::GetApplicationId(*application)};
}

bool ProcessInspector::IsProcessSupportedByUsageMonitor(IProcess& process) const {
    const auto trace = [&](const auto&... parts) {
        QOR_TRACE(tracer_, qor::TraceLevel::Progress) << "Process with pid " << helpers::GetProcessId(process)
                                                      << [&](qor::TraceStream& to) { (to << ... << parts); };
    };

    qor::objptr_t<app_ctrl::ICategory> category;
    const qor::ResultCode answer = categorizer_->Categorize(&process, category.put());
    if (qor::Failed(answer)) {
        trace(" failed to be categorized with error 0x", qor::FormatSpec{.base = 16}, static_cast<uint32_t>(answer));
        return false;
    }
    if (answer == qor::result::False || !category) {
        trace(" is unsupported by process usage monitor, no categories found");
        return false;
    }
    const bool isSupported = std::ranges::any_of(
        UsageMonitorCategoryIds, [&](const fc::GUID& id) { return helpers::MatchCategoryNested(id, *category); });
    trace(isSupported ? " is supported by process usage monitor"
                      : " is unsupported by process usage monitor, categories don't match");
    return isSupported;
}

qor::Hash16 ProcessInspector::GetApplicationHash(app_ctrl::IApplication& application) const {
    return qor::Fetch(*hasher_, &app_ctrl::IFileHashProvider::GetHash, helpers::GetExecutableModule(application).get());
}

}  // namespace wd::application_usage_control
