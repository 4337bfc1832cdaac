#include "platform/region.h"

#include "platform/windows/win32.h"

namespace platform {

Error native::GetUserCountryIso2Name(std::string& country) {
    const auto getUserGeoId = FindInKernel32<GEOID WINAPI(GEOCLASS)>("GetUserGeoID");
    if (!getUserGeoId) return error::NotSupported;
    const GEOID place = getUserGeoId(GEOCLASS_NATION);
    if (place == GEOID_NOT_AVAILABLE) return LastError();

    const auto getGeoInfo = FindInKernel32<int WINAPI(GEOID, GEOTYPE, char*, int, LANGID)>("GetGeoInfoA");
    if (!getGeoInfo) return error::NotSupported;
    char name[3] = {};
    if (getGeoInfo(place, GEO_ISO2, name, sizeof(name), 0) == 0) return LastError();
    country = name;
    return error::None;
}

}  // namespace platform
