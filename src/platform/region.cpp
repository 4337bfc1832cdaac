#include "platform/region.h"

#include "platform/substitution.h"

namespace platform {

Error GetUserCountryIso2Name(std::string& country) {
    IRegion* substitute = Substitution<IRegion>::Current();
    return substitute ? substitute->GetUserCountryIso2Name(country) : native::GetUserCountryIso2Name(country);
}

}  // namespace platform
