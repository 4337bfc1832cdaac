#pragma once

#include <array>
#include <source_location>

#include "qor/rtl/exceptions.h"

namespace wd::helpers {

/// Maps values through a table of pairs, the first match winning. A value that the table lacks raises `RuntimeError`.
///
///     constexpr EnumConverter<Inner, Outer, 2> Kinds{{{Inner::A, Outer::A}, {Inner::B, Outer::B}}};
template <class From, class To, size_t Count>
struct EnumConverter {
    struct Pair {
        From from;
        To to;
    };

    To Forward(From value, std::source_location where = std::source_location::current()) const {
        return Find(&Pair::from, value, where).to;
    }

    From Backward(To value, std::source_location where = std::source_location::current()) const {
        return Find(&Pair::to, value, where).from;
    }

    Pair pairs[Count];

private:
    template <class Value>
    const Pair& Find(Value Pair::*side, Value value, std::source_location where) const {
        for (const Pair& pair : pairs) {
            if (pair.*side == value) return pair;
        }
        throw qor::RuntimeError(u"Invalid argument", where);
    }
};

}  // namespace wd::helpers
