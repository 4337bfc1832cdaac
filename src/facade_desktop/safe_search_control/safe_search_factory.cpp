/*
 * Puts a check of the user in front of the rule service. One object serves as the handed-out root,
 * as the gate that request filters ask and as the settings manager that replaces the list of
 * users. Each query first looks the user up in the current snapshot: a stranger gets `False`, and
 * for others the rule service's answer is returned unchanged. Create applies the first list before
 * anyone receives the object.
 */
#include "facade_desktop/safe_search_control/safe_search_factory.h"

#include <set>

#include "qor/system/sync/snapshot.h"

namespace wd::safe_search_control {
namespace {

using enum qor::TraceLevel;

class SafeSearch : public qor::ObjectBase<ISafeSearchObject, ISafeSearch, ISettingsManager> {
public:
    using ObjectBase::ObjectBase;

    // Both getters return this same object under another interface, so new settings reach the
    // gates already handed out.
    qor::ResultCode GetSafeSearch(ISafeSearch** safeSearch) override { return HandOut(safeSearch); }
    qor::ResultCode GetSettingsManager(ISettingsManager** manager) override { return HandOut(manager); }

    qor::ResultCode GetSafeUrl(const UserId& userId, const qor::String& url, qor::String* safeUrl) override {
        // A stranger's call returns before `safeUrl` is touched, so the caller must go by the
        // result code.
        if (!IsEnabledForUser(userId, "GetSafeUrl")) return qor::result::False;
        return rules_->GetSafeUrl(url, safeUrl);
    }

    qor::ResultCode GetSafePostRequestData(const UserId& userId, const qor::String& url, const qor::Bytes* body,
                                           qor::Bytes* safeBody) override {
        if (!IsEnabledForUser(userId, "GetSafePostRequestData")) return qor::result::False;
        return rules_->GetSafePostRequestData(url, body, safeBody);
    }

    qor::ResultCode NeedToProcessPostRequest(const UserId& userId, const qor::String& url, bool* need) override {
        // Here `need` keeps the caller's value, which therefore has to be set beforehand. `False`
        // comes from this check, while an enabled user without a matching rule gets the service's
        // success code and a false `need`.
        if (!IsEnabledForUser(userId, "NeedToProcessPostRequest")) return qor::result::False;
        return rules_->NeedToProcessPostRequest(url, need);
    }

    qor::ResultCode ApplySettings(const UserIds* users) override {
        return Boundary([&] {
            qor::Check(users);
            QOR_TRACE(Tracer(), Progress) << Name << "ApplySettings: apply new settings...";
            // The whole list is checked before Set runs, so a bad entry leaves the former users in
            // force. An empty list is valid and enables nobody.
            users_.Set(CheckUserIds(*users));
            QOR_TRACE(Tracer(), Progress) << Name << "ApplySettings: new settings have been successfully applied";
        });
    }

private:
    static constexpr const char* Name = "wd::safe_search_control::SafeSearch::";

    // The temporary pointer takes a reference, and detach passes it on to the caller, who has to
    // release it.
    template <class Interface>
    qor::ResultCode HandOut(Interface** out) {
        return Boundary([&] {
            qor::Check(out);
            *out = qor::objptr_t<Interface>(this).detach();
        });
    }

    std::set<UserId> CheckUserIds(const UserIds& users) const {
        std::set<UserId> checked;
        for (const UserId& userId : users) {
            // Since no empty id gets into the set, a lookup with one finds nobody.
            qor::Check(!userId.empty(), u"a user without an id");
            // insert reports false for an id already present, so the list "A", "B", "A" is refused
            // at its third entry.
            qor::Check(checked.insert(userId).second, u"a user twice in the list");
            QOR_TRACE(Tracer(), Detail) << Name << "CheckUserIds: user with ID - " << userId << " checked";
        }
        return checked;
    }

    bool IsEnabledForUser(const UserId& userId, const char* operation) const {
        if (users_.Get()->contains(userId)) return true;
        QOR_TRACE(Tracer(), Detail) << Name << operation << ": service is not enabled for user with ID - " << userId;
        return false;
    }

    const qor::objptr_t<ISafeSearchService> rules_ = qor::GetInterface<ISafeSearchService>(Locator());
    qor::sync::Snapshot<std::set<UserId>> users_;
};

}  // namespace

qor::objptr_t<ISafeSearchObject> SafeSearchFactory::Create(const qor::ObjectRootEx& services, const UserIds& users) {
    constexpr const char* function = "wd::safe_search_control::SafeSearchFactory::Create";
    QOR_TRACE(services.Tracer(), Progress) << function << ": creating safe search object...";
    const auto gate = qor::CreateInstance<SafeSearch>(services.Locator());
    // Turns a refused list into an exception, so no gate is returned without its users.
    qor::CheckResult(gate->ApplySettings(&users));
    QOR_TRACE(services.Tracer(), Progress) << function << ": safe search object has been successfully created";
    return gate;
}

}  // namespace wd::safe_search_control
