#include "services/application_usage_control/printers.h"

#include "services/schedule/printers.h"

namespace wd::services::application_usage_control {
namespace {

using qor::TraceStream;

/// Like `qor::AsList`, these refer to their arguments, and so must not outlive the statement.
template <class Value>
auto Field(const char* name, const Value& value) {
    return [name, &value](TraceStream& stream) { stream << " { " << name << ": " << value << " } "; };
}

auto PrintId(const fc::GUID& id) {
    return [&id](TraceStream& stream) {
        const auto bytes = id.Bytes();
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10) stream << '-';
            qor::FormatHexBytes(stream, std::span(bytes).subspan(i, 1));
        }
    };
}

auto PrintOptionalId(const qor::Optional<fc::GUID>& id) {
    return [&id](TraceStream& stream) {
        (id ? stream << " { " << PrintId(*id)
            : stream << " { "
                     << " <empty> ")
            << " } ";
    };
}

auto PrintInfo(const ApplicationInfo& info) {
    return [&info](TraceStream& stream) {
        stream << " { " << Field("processId", static_cast<int32_t>(info.processId))
               << Field("applicationHash", PrintHash(info.applicationHash))
               << Field("applicationId", info.applicationId)
               << Field("applicationCategoryId", PrintOptionalId(info.applicationCategoryId))
               << Field("parentsCategoryIds", qor::AsList(info.parentsCategoryIds, PrintId)) << " } ";
    };
}

auto PrintBlack(const BlackApplicationSettings& entry) {
    return [&entry](TraceStream& stream) {
        stream << " { " << Field("applicationInfo", PrintInfo(entry.applicationInfo))
               << Field("askToBlock", entry.askToBlock) << " } ";
    };
}

auto PrintControlled(const ControlledApplicationSettings& entry) {
    return [&entry](TraceStream& stream) {
        stream << " { " << Field("applicationInfo", PrintInfo(entry.applicationInfo))
               << Field("weekSchedule", entry.weekSchedule)
               << Field("beforeCloseApplicationEventPeriodInSeconds", entry.beforeCloseApplicationEventPeriodInSeconds)
               << Field("closeApplicationPeriodInSeconds", entry.closeApplicationPeriodInSeconds)
               << Field("recordApplicationUsage", entry.recordApplicationUsage) << Field("askToBlock", entry.askToBlock)
               << " } ";
    };
}

}  // namespace

TraceStream& operator<<(TraceStream& stream, const ApplicationUsageControlSettings& settings) {
    return stream << " { " << Field("blackApplicationsList", qor::AsList(settings.blackApplicationsList, PrintBlack))
                  << Field("controlledApplicationsList",
                           qor::AsList(settings.controlledApplicationsList, PrintControlled))
                  << Field("enableAgeRequirements", settings.enableAgeRequirements)
                  << Field("ageRequirements", settings.ageRequirements)
                  << Field("enableBlockedContentCategories", settings.enableBlockedContentCategories)
                  << Field("blockedContentCategories", qor::AsList(settings.blockedContentCategories))
                  << Field("blockedAppCategories", qor::AsList(settings.blockedAppCategories, PrintId)) << " } ";
}

}  // namespace wd::services::application_usage_control
