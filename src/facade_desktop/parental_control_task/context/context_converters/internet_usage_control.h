#pragma once

#include "api/internet_usage_control.h"
#include "api/task/context.h"

namespace wd::parental_control::context_converters {

inline qor::Vector<InternetControlUserContext> FromInternetUsageControlContext(
    const wd::internet_usage_control::UserContextList& users) {
    qor::Vector<InternetControlUserContext> entries;
    for (const auto& user : users) {
        entries.push_back({.userSid = user.userSid,
                           .usedTime = static_cast<uint32_t>(user.usedTime),
                           .dayStartTime = user.dayStartTime,
                           .outagePeriodStartTime = user.outagePeriodStartTime});
    }
    return entries;
}

}  // namespace wd::parental_control::context_converters
