#pragma once

#include "api/application_usage_control/records.h"
#include "internal/helpers/text/identifiers.h"

namespace wd::services::application_usage_control {

inline auto PrintHash(const qor::Hash16& hash) {
    return [hash](qor::TraceStream& stream) { stream << " [ " << helpers::WriteHash16(hash) << " ] "; };
}

qor::TraceStream& operator<<(qor::TraceStream& stream, const ApplicationUsageControlSettings& settings);

}  // namespace wd::services::application_usage_control
