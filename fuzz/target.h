#pragma once

#include <functional>
#include <map>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

class Product;

/// Any bytes, read so that an input can be written by hand: some lines, and then the rest.
class Input {
public:
    explicit Input(std::string_view bytes) : rest_(bytes) {}

    std::string_view TakeLine();
    std::string_view Rest() const { return rest_; }

    /// The rest, cut at each "~". An empty chunk is left out.
    std::vector<std::string> Chunks() const;

private:
    std::string_view rest_;
};

std::string Join(const std::vector<std::string>& chunks);
bool IsUtf8(std::string_view bytes);

/// Aborts when a property does not hold.
void Require(bool holds, std::source_location where = std::source_location::current());

/// Takes one input after another. It owns whatever it keeps between them, such as a running product.
using Target = std::function<void(Input)>;

/// The makers of all targets, by the names of their folders in corpus/.
const std::map<std::string, Target (*)()>& Targets();

// text.cpp
void FuzzUrl(Input input);
void FuzzUtf8(Input input);
void FuzzContentType(Input input);

// signatures.cpp
void FuzzSignatures(Input input);

// safe_search.cpp
void FuzzParameters(Product& product, Input input);
void FuzzRules(Product& product, Input input);

// traffic.cpp
void FuzzAddress(Product& product, Input input);
void FuzzWords(Product& product, Input input);
void FuzzSocialNetwork(Product& product, Input input);
void FuzzDownload(Product& product, Input input);

// ratings.cpp
void FuzzRatings(Product& product, Input input);

// zone_file.cpp
void FuzzZoneFile(Input input);

}  // namespace fuzz
