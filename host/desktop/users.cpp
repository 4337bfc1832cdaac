#include "host/desktop/users.h"

#include <algorithm>

#include "host/scenario/field.h"
#include "platform/sid.h"
#include "qor/text/cast.h"

namespace host {

void Users::Configure(const Field& scenario) {
    standing_.clear();
    for (const Field& user : scenario["users"].Members()) {
        const Field sid = user["sid"];
        const auto bytes = platform::SidFromText(sid.Wide());
        if (!bytes) sid.Fail(R"(must be a SID such as "S-1-5-21-1-2-3-1001")");
        if (!std::ranges::equal(Add(user.Name(), sid.Wide()).principalId, *bytes))
            sid.Fail("is not the SID that this user was given first");
        standing_.insert(user.Name());
    }
}

const User& Users::Add(std::string_view name, std::u16string_view sid) {
    if (const User* known = Find(name)) return *known;
    const auto bytes = platform::SidFromText(sid).value();
    return users_.emplace_back(User{std::string(name), wd::UserId(sid), wd::PrincipalId(bytes.begin(), bytes.end())});
}

const User* Users::Find(std::string_view name) const {
    const auto found = std::ranges::find(users_, name, &User::name);
    return found != users_.end() ? &*found : nullptr;
}

const User& Users::Named(std::string_view name) const {
    const User* user = Find(name);
    qor::Check(user);
    return *user;
}

const User& Users::Named(const Field& name) const {
    const User* user = Find(name.Text());
    if (!user) name.Fail("no such user");
    if (!standing_.contains(user->name)) name.Fail("no such user: a change above has removed that one");
    return *user;
}

std::string Users::NameOf(std::u16string_view userId) const {
    const auto found = std::ranges::find_if(users_, [&](const User& user) { return user.id == userId; });
    return found != users_.end() ? found->name : qor::text::WideToStdString(userId);
}

std::string Users::NameOf(const wd::PrincipalId& principalId) const {
    return NameOf(platform::SidToText(principalId).value_or(u"?"));
}

}  // namespace host
