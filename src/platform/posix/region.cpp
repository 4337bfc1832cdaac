#include "platform/region.h"

#include <clocale>
#include <memory>

#include <langinfo.h>

namespace platform {

Error native::GetUserCountryIso2Name(std::string& country) {
    const std::unique_ptr<std::remove_pointer_t<locale_t>, void (*)(locale_t)> locale(
        newlocale(LC_ADDRESS_MASK, "", nullptr), freelocale);
    const std::string_view name = locale ? nl_langinfo_l(_NL_ADDRESS_COUNTRY_AB2, locale.get()) : "";
    if (name.empty()) return error::GeneralFailure;
    country = name;
    return error::None;
}

}  // namespace platform
