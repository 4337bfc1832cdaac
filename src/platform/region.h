#pragma once

#include <string>

#include "platform/error.h"

namespace platform {

/// The two letters of the country that the user has chosen, such as "DE". A failure leaves `country` as it was.
Error GetUserCountryIso2Name(std::string& country);

/// What a `Substitution` puts in the place of the function above.
class IRegion {
public:
    virtual Error GetUserCountryIso2Name(std::string& country) = 0;

protected:
    ~IRegion() = default;
};

namespace native {
Error GetUserCountryIso2Name(std::string& country);
}

}  // namespace platform
