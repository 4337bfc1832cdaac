#pragma once

#include <map>

#include "api/application_usage_control/records.h"
#include "qor/rtl/scope_exit.h"

namespace wd::services::application_usage_control {

/// An update changes an application's hash and keeps its id; a copy under another name does the opposite.
struct ApplicationKey {
    static ApplicationKey Of(const ApplicationInfo& info) { return {info.applicationHash, info.applicationId}; }

    bool NamesSameApplication(const ApplicationKey& other) const {
        return applicationHash == other.applicationHash || applicationId == other.applicationId;
    }

    qor::Hash16 applicationHash = {};
    uint64_t applicationId = 0;
};

/// Finds an application by its hash and, failing that, by its id. That is no ordering, hence two indexes.
template <class Value>
class ApplicationMap {
public:
    /// Null when there is none.
    Value* Find(const ApplicationKey& key) {
        const auto found = Locate(key);
        return found != entries_.end() ? &found->second.value : nullptr;
    }

    /// An entry that is found keeps its key.
    void Assign(const ApplicationKey& key, Value value) {
        if (Value* present = Find(key)) {
            *present = std::move(value);
            return;
        }
        const auto index = hashes_.emplace(key.applicationId, key.applicationHash).first;
        qor::ScopeExit undo([&] { hashes_.erase(index); });
        entries_.emplace(key.applicationHash, Entry{key, std::move(value)});
        undo.Dismiss();
    }

    /// Gives the entry that `key` finds the hash of `key`.
    void UpdateHash(const ApplicationKey& key) {
        const auto found = Locate(key);
        if (found == entries_.end() || found->first == key.applicationHash) return;
        auto node = entries_.extract(found);
        node.key() = node.mapped().key.applicationHash = hashes_.at(key.applicationId) = key.applicationHash;
        entries_.insert(std::move(node));
    }

    void Erase(const ApplicationKey& key) {
        if (const auto found = Locate(key); found != entries_.end()) Erase(found);
    }

    template <class Predicate>
    void EraseIf(Predicate predicate) {
        for (auto at = entries_.begin(); at != entries_.end();) {
            at = predicate(at->second.value) ? Erase(at) : std::next(at);
        }
    }

    void Clear() {
        hashes_.clear();
        entries_.clear();
    }

    /// Calls `visit(key, value)` in the order of the hashes.
    template <class Visit>
    void ForEach(Visit visit) {
        for (auto& [hash, entry] : entries_) visit(std::as_const(entry.key), entry.value);
    }

private:
    struct Entry {
        ApplicationKey key;
        Value value;
    };
    using Iterator = typename std::map<qor::Hash16, Entry>::iterator;

    Iterator Locate(const ApplicationKey& key) {
        if (const auto byHash = entries_.find(key.applicationHash); byHash != entries_.end()) return byHash;
        const auto byId = hashes_.find(key.applicationId);
        return byId != hashes_.end() ? entries_.find(byId->second) : entries_.end();
    }

    Iterator Erase(Iterator at) {
        hashes_.erase(at->second.key.applicationId);
        return entries_.erase(at);
    }

    std::map<qor::Hash16, Entry> entries_;
    std::map<uint64_t, qor::Hash16> hashes_;  // of the entries, by their ids
};

}  // namespace wd::services::application_usage_control
