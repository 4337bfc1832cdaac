#pragma once

#include <string>

#include "qor/types/string.h"

namespace wd::helpers::word_control {

/// Reads a body as UTF-8, in chunks that may end inside a character.
class BodyDecoder {
public:
    struct Decoded {
        qor::WString text;
        bool isAsciiOnly = false;  ///< The chunk was no UTF-8, and its other bytes are left out.
    };

    Decoded Decode(std::string_view chunk);

private:
    std::string tail_;  ///< The beginning of a character; never any ASCII, so a body may end without it.
};

}  // namespace wd::helpers::word_control
