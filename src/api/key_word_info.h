#pragma once

#include "qor/types/string.h"

namespace wd::services::key_word_control {

struct KeyWordInfo {
    qor::WString keyWord;  ///< What is looked for.
    qor::WString alias;    ///< What it is called in reports and on block pages.

    bool operator==(const KeyWordInfo&) const = default;
};

}  // namespace wd::services::key_word_control
