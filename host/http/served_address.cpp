#include "host/http/served_address.h"

#include <algorithm>
#include <ranges>
#include <vector>

#include <boost/algorithm/string/join.hpp>

#include "qor/network/escapes.h"
#include "qor/text/ascii.h"

namespace host {

std::string ServedHost(std::string_view host) {
    std::string served = qor::network::DecodeUnreserved(host);
    served.erase(served.find_last_not_of('.') + 1);
    std::ranges::transform(served, served.begin(), qor::text::ToAsciiLower<char>);
    return served;
}

std::string ServedPath(std::string_view path) {
    const std::string escaped = qor::network::EscapeAsSent(path, qor::network::PathEscapes);
    std::vector<std::string> segments;
    bool endsWithSlash = false;
    for (const auto range : std::views::split(std::string_view(escaped), '/')) {
        const std::string_view segment(range.begin(), range.end());
        endsWithSlash = segment.empty() || segment == "." || segment == "..";
        if (segment == ".." && !segments.empty()) segments.pop_back();
        if (!endsWithSlash) segments.emplace_back(segment);
    }
    std::string served = boost::algorithm::join(segments, "/");
    if (endsWithSlash && !served.empty()) served += '/';
    return served;
}

}  // namespace host
