/*
 * Cuts inputs into lines and chunks, stops the process when a property fails, and lists the
 * targets by name. The table holds makers, not targets, so a product is built only when the maker
 * of a target that needs one is called. That product then serves every input of its target, and
 * its state carries over from one to the next.
 */
#include "fuzz/target.h"

#include <cstdio>
#include <cstdlib>

#include "fuzz/product.h"
#include "qor/text/cast.h"

namespace fuzz {
namespace {

std::string_view TakeUpTo(char separator, std::string_view& text) {
    const std::string_view taken = text.substr(0, text.find(separator));
    // The last piece has no separator behind it, so the size caps the removal: "a~b" gives "a" and
    // leaves "b", then gives "b" and leaves nothing.
    text.remove_prefix(std::min(taken.size() + 1, text.size()));
    return taken;
}

template <void (*Run)(Input)>
Target Alone() {
    return Run;
}

template <void (*Run)(Product&, Input)>
Target WithProduct() {
    // A std::function must be copyable, so the product is shared: copies of a target run on the
    // same one.
    return [product = std::make_shared<Product>()](Input input) { Run(*product, input); };
}

}  // namespace

std::string_view Input::TakeLine() {
    return TakeUpTo('\n', rest_);
}

std::vector<std::string> Input::Chunks() const {
    std::vector<std::string> chunks;
    for (std::string_view rest = rest_; !rest.empty();) {
        if (const std::string_view chunk = TakeUpTo('~', rest); !chunk.empty()) chunks.emplace_back(chunk);
    }
    return chunks;
}

std::string Join(const std::vector<std::string>& chunks) {
    std::string whole;
    for (const std::string& chunk : chunks) whole += chunk;
    return whole;
}

bool IsUtf8(std::string_view bytes) {
    return qor::text::WideToStdString(qor::text::NarrowToWide(bytes)) == bytes;
}

void Require(bool holds, std::source_location where) {
    if (holds) return;
    std::fprintf(stderr, "%s:%u: the property does not hold\n", where.file_name(), unsigned{where.line()});
    std::abort();
}

const std::map<std::string, Target (*)()>& Targets() {
    static const std::map<std::string, Target (*)()> targets = {
        {"address", WithProduct<FuzzAddress>},
        {"content_type", Alone<FuzzContentType>},
        {"download", WithProduct<FuzzDownload>},
        {"parameters", WithProduct<FuzzParameters>},
        {"ratings", WithProduct<FuzzRatings>},
        {"rules", WithProduct<FuzzRules>},
        {"signatures", Alone<FuzzSignatures>},
        {"social_network", WithProduct<FuzzSocialNetwork>},
        {"url", Alone<FuzzUrl>},
        {"utf8", Alone<FuzzUtf8>},
        {"words", WithProduct<FuzzWords>},
        {"zone_file", Alone<FuzzZoneFile>},
    };
    return targets;
}

}  // namespace fuzz
