#include "host/varnel/settings.h"

#include "host/desktop/users.h"

namespace host {

wd::parental_control::TaskSettings ConvertSettings(Host& host, const Field& scenario) {
    wd::parental_control::TaskSettings settings{.isEnabled = true};
    for (const Field& user : scenario["users"].Members()) {
        settings.users.push_back({host.Get<Users>().Named(user.Name()).principalId, {}});
    }
    return settings;
}

}  // namespace host
