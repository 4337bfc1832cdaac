#include "facade_desktop/safe_search_control/mask.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include <boost/regex.hpp>

namespace wd::safe_search_control {
namespace {

/// Matches without backtracking, so that no padding of an address can make it give up.
class WildcardMatcher {
public:
    /// Nothing for a mask that needs more than literals and wildcards.
    static std::optional<WildcardMatcher> Parse(std::string_view mask) {
        constexpr std::string_view Operators = "\\[{()|+^$";
        constexpr std::string_view LiteralWhenEscaped = "?[]{}()|+^$/-=&%:#";

        WildcardMatcher matcher;
        for (; !mask.empty(); mask.remove_prefix(1)) {
            if (mask.size() > 1 && mask[0] == '\\' && LiteralWhenEscaped.find(mask[1]) != mask.npos) {
                mask.remove_prefix(1);
                matcher.runs_.back().push_back(mask[0]);
            } else if (Operators.find(mask[0]) != mask.npos) {
                return std::nullopt;
            } else if (mask[0] == '*') {
                matcher.runs_.emplace_back();
            } else {
                matcher.runs_.back().push_back(mask[0] == '?' ? Symbol() : mask[0]);
            }
        }
        return matcher;
    }

    bool operator()(std::string_view text) const {
        const Run &first = runs_.front(), &last = runs_.back();
        if (runs_.size() == 1) return std::ranges::equal(text, first, Fits);
        if (text.size() < first.size() + last.size()) return false;
        if (!std::ranges::equal(text.substr(0, first.size()), first, Fits)) return false;
        if (!std::ranges::equal(text.substr(text.size() - last.size()), last, Fits)) return false;

        // The earliest place for each run in between leaves the most room for those after it.
        text = text.substr(first.size(), text.size() - first.size() - last.size());
        for (const Run& run : std::span(runs_).subspan(1, runs_.size() - 2)) {
            const auto found = std::ranges::search(text, run, Fits);
            if (found.size() != run.size()) return false;
            text = {found.end(), text.end()};
        }
        return true;
    }

private:
    using Symbol = std::optional<char>;  // nothing stands for any character
    using Run = std::vector<Symbol>;

    static constexpr auto Fits = [](char character, Symbol symbol) { return !symbol || *symbol == character; };

    /// What lies before, between and after the stars.
    std::vector<Run> runs_ = std::vector<Run>(1);
};

struct RegexMatcher {
    bool operator()(std::string_view text) const {
        try {
            return boost::regex_match(text.begin(), text.end(), regex);
        } catch (const std::runtime_error&) {
            return false;  // it gave up; the rules after this one still get their turn
        }
    }

    boost::regex regex;
};

}  // namespace

Mask::Mask(std::string_view mask) {
    if (auto wildcards = WildcardMatcher::Parse(mask)) {
        matches_ = std::move(*wildcards);
    } else {
        try {
            matches_ = RegexMatcher{boost::regex(MaskToRegex(mask))};
        } catch (const boost::regex_error& error) {
            throw BadMask(error.what());
        }
    }
}

std::string Mask::MaskToRegex(std::string_view mask) {
    std::string regex;
    char previous = 0;
    for (const char character : mask) {
        if (character == '.') regex += '\\';
        if (character == '*') regex += '.';
        regex += character == '?' && previous != '\\' ? '.' : character;
        previous = character;
    }
    return regex;
}

}  // namespace wd::safe_search_control
