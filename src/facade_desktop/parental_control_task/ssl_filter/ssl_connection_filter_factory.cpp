#include "facade_desktop/parental_control_task/ssl_filter/ssl_connection_filter_factory.h"

#include "internal/helpers/user_info/principalid_converters.h"
#include "qor/object.h"

namespace wd::parental_control::ssl_filter {
namespace {

class ConnectionFilterFactory : public qor::ObjectBase<ssl::IConnectionFilterFactory> {
public:
    ConnectionFilterFactory(qor::IServiceLocator* locator, UserIds users)
        : ObjectBase(locator),
          sslFilterFactory_(qor::GetInterface<ISslFilterFactory>(locator)),
          users_(std::move(users)) {}

    qor::ResultCode CreateFilter(const void*, ssl::IConnectionFilter** filter) override {
        return Boundary([&] {
            qor::Check(filter && !*filter);
            qor::CheckResult(sslFilterFactory_->CreateFilter(&users_, filter));
        });
    }

private:
    const qor::objptr_t<ISslFilterFactory> sslFilterFactory_;
    const UserIds users_;
};

bool HasTrafficFiltered(const TaskUserSettings& user) {
    return user.isEnabled && (user.personalInfoControlEnabled || user.keywordControlEnabled ||
                              user.socialNetworkControlEnabled || user.webSiteControlEnabled ||
                              user.safeSearchEnabled || user.fileDownloadControlEnabled || user.internetControlEnabled);
}

UserIds CollectDecodedUsers(const TaskSettings& settings) {
    UserIds users;
    if (!settings.isEnabled) return users;
    for (const auto& [principalId, user] : settings.users) {
        if (HasTrafficFiltered(user)) users.push_back(helpers::ConvertPrincipalIdToStringSid(principalId));
    }
    return users;
}

ConnectionFilterRegistration MakeConnectionFilterRegistration(qor::IServiceLocator* locator, const UserIds& users) {
    if (users.empty()) return {};
    return {.factory = qor::CreateSimpleObject<ConnectionFilterFactory>(locator, users), .present = true};
}

}  // namespace

const ConnectionFilterRegistration& ConnectionFilterSource::Update(qor::IServiceLocator* locator,
                                                                   const TaskSettings& settings) {
    UserIds users = CollectDecodedUsers(settings);
    if (!std::ranges::is_permutation(users, users_)) {
        registration_ = MakeConnectionFilterRegistration(locator, users);
        users_ = std::move(users);
    }
    return registration_;
}

}  // namespace wd::parental_control::ssl_filter
