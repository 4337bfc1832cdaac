#pragma once

#include <deque>
#include <string>

#include "api/users.h"
#include "host/core/host.h"

namespace host {

struct User {
    std::string name;
    wd::UserId id;
    wd::PrincipalId principalId;
};

/// The accounts of the machine: the scenario's "users". They are added before other threads run, and never removed.
class Users : public Feature {
public:
    explicit Users(Host&) {}

    void Configure(const Field& scenario) override;

    /// Returns the user of that name if there is one already.
    const User& Add(std::string_view name, std::u16string_view sid);

    /// Raises when there is none.
    const User& Named(std::string_view name) const;
    const User& Named(const Field& name) const;

    /// For the transcript. A stranger is called by the SID.
    std::string NameOf(std::u16string_view userId) const;
    std::string NameOf(const wd::PrincipalId& principalId) const;

private:
    const User* Find(std::string_view name) const;

    std::deque<User> users_;
};

}  // namespace host
