#pragma once

#include <deque>
#include <set>
#include <string>

#include "api/users.h"
#include "host/core/host.h"

namespace host {

struct User {
    std::string name;
    wd::UserId id;
    wd::PrincipalId principalId;
};

/// The accounts of the machine: the scenario's "users". They are added before other threads run, and never removed:
/// a user whom a change removes from the scenario's "users" keeps the account, and its sessions, but no step may name
/// it.
class Users : public Feature {
public:
    explicit Users(Host&) {}

    /// Also for the "users" as a change leaves them, which are then the ones that a step may name. A user keeps the SID
    /// that it was given first.
    void Configure(const Field& scenario) override;

    /// Returns the user of that name if there is one already.
    const User& Add(std::string_view name, std::u16string_view sid);

    /// Raises when there is none.
    const User& Named(std::string_view name) const;
    /// Raises `ScenarioError` unless the user is among the scenario's "users" as they stand.
    const User& Named(const Field& name) const;

    /// For the transcript. A stranger is called by the SID.
    std::string NameOf(std::u16string_view userId) const;
    std::string NameOf(const wd::PrincipalId& principalId) const;

private:
    const User* Find(std::string_view name) const;

    std::deque<User> users_;
    std::set<std::string, std::less<>> standing_;  // the names of the scenario's "users"
};

}  // namespace host
