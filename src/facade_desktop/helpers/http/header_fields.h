#pragma once

#include <string_view>

#include "api/http/pipeline.h"

namespace wd::http {

/// Empty when the field is absent. Raises when the host fails.
qor::String ExtractHeaderField(IMessageHeader& header, const char* name);

struct ContentType {
    qor::String mediaType;
    qor::String charset;  ///< Found only in the plainest form of the field, such as "text/html; charset=utf-8".
};

/// Takes time linear in the length of `value`, which is the server's to choose.
ContentType CrackContentType(std::string_view value);

}  // namespace wd::http
