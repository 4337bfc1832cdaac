#pragma once

#include "host/http/pipeline.h"
#include "host/scenario/player.h"

namespace fuzz {

/// The running product, which composes every trace. Each control has a user of its own, who is called like its
/// settings; "nobody" is a user whom no control covers.
class Product {
public:
    Product();
    ~Product();

    host::Exchange Send(std::string_view user, host::Request request, host::Response response = host::Response::Page());

    /// What the module reported during the last `Send`.
    const std::vector<std::string>& Events() const { return events_; }

    host::Host host;

private:
    host::Player player_{host};
    std::vector<std::string> events_;
};

inline bool IsDelivered(const host::Exchange& exchange) {
    return exchange.outcome == host::Exchange::Outcome::Delivered;
}

}  // namespace fuzz
