#pragma once

#include <map>
#include <string>

#include "api/task/context.h"
#include "api/task/settings.h"

namespace host {

std::string SettingsToJson(const wd::parental_control::TaskSettings& settings);

/// One text for each part of the context, under its name.
std::map<std::string, std::string> ContextToJson(const wd::parental_control::TaskContext& context);
wd::parental_control::TaskContext ContextFromJson(const std::map<std::string, std::string>& parts);

}  // namespace host
