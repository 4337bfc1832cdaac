#pragma once

#include "api/time_restriction.h"
#include "qor/trace.h"

namespace wd::services {

qor::TraceStream& PrintTimeRestriction(qor::TraceStream& stream, const TimeRestriction& restriction);

inline qor::TraceStream& operator<<(qor::TraceStream& stream, const TimeRestriction& restriction) {
    return PrintTimeRestriction(stream, restriction);
}

}  // namespace wd::services
