#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wd::safe_search_control {

/// A mask that makes no regular expression.
struct BadMask : std::runtime_error {
    using runtime_error::runtime_error;
};

/// Which addresses a rule is for. "*" stands for any text, "?" for any character, "\?" for a question mark and "." for
/// a dot; everything else means what it does in a Perl regular expression.
class Mask {
public:
    /// Raises `BadMask` when `mask` makes no regular expression, and `std::bad_alloc` when memory runs out.
    explicit Mask(std::string_view mask);

    static std::string MaskToRegex(std::string_view mask);

    /// Whether all of `text` fits. A mask of literals and wildcards always knows; any other one answers no when
    /// finding out would take too long. Any thread.
    bool Matches(std::string_view text) const { return matches_(text); }

private:
    std::function<bool(std::string_view)> matches_;
};

}  // namespace wd::safe_search_control
