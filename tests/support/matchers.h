#pragma once

#include <regex>
#include <string>

#include <gmock/gmock.h>

namespace tests {

/// The text begins with a match of an ECMAScript regular expression. GoogleTest's own regular expressions differ
/// between systems: on Windows they have no brackets.
MATCHER_P(StartsWithPattern, pattern, std::string(negation ? "doesn't start with " : "starts with ") + pattern) {
    const std::string text(arg);
    return std::regex_search(text, std::regex(pattern), std::regex_constants::match_continuous);
}

}  // namespace tests
