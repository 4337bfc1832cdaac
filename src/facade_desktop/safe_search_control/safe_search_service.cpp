/*
 * Holds the rules in force and answers queries about addresses and POST bodies from them. Each
 * query takes the read lock, lets FindRule pick a rule by address and applies it to a copy. New
 * rules come in either at once through LoadBases or in two steps, where PrepareUpdate reads them
 * into `staging_` and CommitUpdate puts them in force. Both ways end in Activate, which alone
 * takes the write lock.
 */
#include "facade_desktop/safe_search_control/safe_search_service.h"

#include <optional>

#include "api/safe_search.h"
#include "api/url_formatter.h"
#include "facade_desktop/safe_search_control/rule_base.h"
#include "qor/system/sync/rw_lock.h"

namespace wd::safe_search_control {
namespace {

using app_core::service_manager::IStorageObjectState;
using app_core::service_manager::IStorageUpdateDelegate;
using data_storage_reader::IDataStorage;

class SafeSearchService : public qor::ObjectBase<ISafeSearchService, IStorageObjectState, IStorageUpdateDelegate> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode GetSafeUrl(const qor::String& url, qor::String* safeUrl) override {
        return Boundary([&] {
            qor::Check(safeUrl);
            // Held until the rewrite is done, because `rule` points into `active_`, which Activate
            // may swap.
            const qor::sync::ReadLockGuard guard(activeLock_);
            const SafeSearchRule* rule = FindRule(active_.urlRules, url);
            *safeUrl = url;
            // `False` means that no rule fits or that the fitting one changes nothing; `safeUrl`
            // is then a plain copy of `url`.
            return rule && rule->RewriteUrl(*safeUrl) ? qor::result::Ok : qor::result::False;
        });
    }

    qor::ResultCode GetSafePostRequestData(const qor::String& url, const qor::Bytes* body,
                                           qor::Bytes* safeBody) override {
        return Boundary([&] {
            qor::Check(body && safeBody);
            const qor::sync::ReadLockGuard guard(activeLock_);
            if (const SafeSearchRule* rule = FindRule(active_.postRules, url)) {
                *safeBody = *body;
                if (rule->RewritePostData(*safeBody)) return qor::result::Ok;
            }
            // Drops the copy made above when the rule had nothing to change, so `False` comes with
            // an empty body.
            safeBody->clear();
            return qor::result::False;
        });
    }

    qor::ResultCode NeedToProcessPostRequest(const qor::String& url, bool* need) override {
        return Boundary([&] {
            qor::Check(need);
            const qor::sync::ReadLockGuard guard(activeLock_);
            *need = FindRule(active_.postRules, url) != nullptr;
        });
    }

    qor::ResultCode LoadBases(IDataStorage* storage) override {
        // The file is read before Activate takes the lock, so queries go on meanwhile, and a
        // failed read leaves the old rules in force.
        return Boundary([&] { Activate(ReadBasesFromStorage(*this, storage)); });
    }

    qor::ResultCode PrepareUpdate(IDataStorage* storage) override {
        return Boundary([&] {
            // Dropped first, so that if this read fails, a later commit cannot activate the rules
            // of an earlier update.
            staging_.reset();
            staging_ = ReadBasesFromStorage(*this, storage);
        });
    }

    /// Unless an update has been read to its end, the rules in force stay.
    qor::ResultCode CommitUpdate() override {
        return Boundary([&] {
            // The exchange empties `staging_`, so a second commit does nothing.
            if (staging_) Activate(*std::exchange(staging_, std::nullopt));
        });
    }

    qor::ResultCode RollbackUpdate() override {
        staging_.reset();
        return qor::result::Ok;
    }

private:
    /// The old rules are destroyed after the lock is left.
    void Activate(RuleBase base) {
        // As a local, the guard is destroyed before the parameter `base`, which holds the old
        // rules after the swap. Queries thus wait for the swap alone.
        const qor::sync::WriteLockGuard guard(activeLock_);
        std::swap(active_, base);
    }

    /// Null when no rule applies. A URL that cannot be formatted raises: that is no answer that the URL has no rule.
    const SafeSearchRule* FindRule(const Rules& rules, const qor::String& url) const {
        uint32_t mode = 0;
        qor::String formatted;
        const qor::ResultCode answer =
            formatter_->Format(url, &mode, IUrlFormatter::Options::WithoutScheme, &formatted);
        qor::CheckResult(answer);
        // Catches a success code other than Ok, which CheckResult lets through.
        qor::Check(answer == qor::result::Ok, u"the URL formatter gave no text");

        constexpr std::string_view Www = "www.";
        const std::string_view text = formatted.view().substr(formatted.view().starts_with(Www) ? Www.size() : 0);
        // The first fitting rule in file order wins. Later ones are not tried, even if it then
        // changes nothing.
        const auto found = std::ranges::find_if(rules, [&](const SafeSearchRule& rule) { return rule.Matches(text); });
        return found != rules.end() ? &*found : nullptr;
    }

    const qor::objptr_t<IUrlFormatter> formatter_ = qor::GetInterface<IUrlFormatter>(Locator());

    // The host runs the steps of an update one at a time.
    std::optional<RuleBase> staging_;

    // Guards `active_` only; `staging_` is used without it.
    qor::RwLock activeLock_;
    RuleBase active_;
};

}  // namespace

qor::ResultCode GetSafeSearchServiceObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<SafeSearchService>(locator, out);
}

}  // namespace wd::safe_search_control
