#include "services/web_site_control/categorization/reasons.h"

#include <stdexcept>
#include <string>

namespace wd::services::web_site_control {
namespace {

[[noreturn]] void ThrowInvalidReason(int8_t code) {
    throw std::runtime_error("ConvertReason invalid reason: " + std::to_string(code));
}

}  // namespace

CategoryReason ConvertReason(int8_t mainListCode) {
    switch (mainListCode) {
        case CategorizationEntry::Database: return CategoryReason::Database;
        case CategorizationEntry::Heuristic: return CategoryReason::Heuristic;
        case CategorizationEntry::Cloud: return CategoryReason::Cloud;
        default: ThrowInvalidReason(mainListCode);
    }
}

CategoryReason ConvertHeuristicReason(int8_t heuristicListCode) {
    if (heuristicListCode != CategorizationEntry::HeuristicGuess) ThrowInvalidReason(heuristicListCode);
    return CategoryReason::Heuristic;
}

}  // namespace wd::services::web_site_control
