/*
 * Keeps the reference accounts of the host's objects and reports those that do not add up.
 * Residents are linked into one ledger from construction to destruction, while scoped objects
 * reach it only if they end with a fault. `ReferenceFaults` combines the faults kept from
 * destroyed objects with the present state of the listed ones.
 */
#include "host/core/service.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include <cxxabi.h>

namespace host {
namespace detail {

size_t NewThreadNumber() {
    static std::atomic<size_t> threads = 0;
    // Numbers are not reused, and `SharedTally` takes them modulo 16: threads 0 and 16 share a
    // word, which is why it is atomic.
    return threads++;
}

Standing SharedTally::Now() const {
    int64_t held = 0;
    // One share may be negative when a thread gives back what another took: shares of 3 and -2
    // make 1 held, so 2 references with the owner's.
    for (const Share& share : shares_) held += Held(share.word.load());
    return {1 + held, overReleased_ || held < 0};
}

std::optional<int64_t> SharedTally::AgreedHeld() const {
    std::array<uint64_t, std::tuple_size_v<decltype(shares_)>> first{}, again{};
    for (size_t share = 0; share < shares_.size(); ++share) first[share] = shares_[share].word.load();
    for (size_t share = 0; share < shares_.size(); ++share) again[share] = shares_[share].word.load();
    // Equal readings mean that no share changed between the two passes. An add and a remove in
    // between would restore the lower half of a word, but leave its upper half 2 higher.
    if (first != again) return std::nullopt;
    int64_t held = 0;
    for (const uint64_t word : first) held += Held(word);
    return held;
}

void SharedTally::SeeWhetherOverReleased() {
    // Threads that keep changing the counts may leave no moment to read; then the count at the check tells.
    for (int reading = 0; reading < 100; ++reading) {
        if (const std::optional<int64_t> held = AgreedHeld()) {
            // Stays set even if later references bring the sum back up.
            if (1 + *held <= 0) overReleased_ = true;
            return;
        }
    }
}

/// Every listed object of the host's that lives, and what went wrong with those that are gone.
class Ledger {
public:
    static Ledger& The() {
        // A static resident enters the ledger from its constructor, so the ledger is complete
        // before the resident is and is destroyed after it.
        static Ledger ledger;  // residents of static lifetime may be entered before main
        return ledger;
    }

    void Enter(SharedTally& object) {
        const std::lock_guard guard(lock_);
        object.isListed_ = true;
        // The links lie in the object itself, so listing it needs no memory.
        object.next_ = first_;
        if (first_) first_->previous_ = &object;
        first_ = &object;
    }

    void Leave(SharedTally& object, const std::type_info& type) {
        const Standing standing = object.Now();
        const std::lock_guard guard(lock_);
        if (object.isListed_) {
            (object.previous_ ? object.previous_->next_ : first_) = object.next_;
            if (object.next_) object.next_->previous_ = object.previous_;
            object.isListed_ = false;
        }
        // `type` is only the fallback: by now the destructor sees the base class, not the whole
        // object's. `Keep` ignores an object without a fault.
        Keep({object.Type() ? object.Type() : &type, standing});
    }

    void Leave(const Tally& object, const std::type_info& type) {
        const Standing standing = object.Now();
        // The usual end of a scoped object, reached without taking the lock.
        if (standing.IsAsBegun()) return;
        const std::lock_guard guard(lock_);
        Keep({object.Type() ? object.Type() : &type, standing});
    }

    std::vector<std::string> Faults() {
        const std::lock_guard guard(lock_);
        std::vector<std::string> faults;
        for (size_t gone = 0; gone < kept_; ++gone) faults.push_back(Describe(gone_[gone], "was destroyed while held"));
        if (untold_) faults.push_back(std::to_string(untold_) + " more objects of the host's went with a fault");
        // Holding the lock keeps each listed object alive here, since its destructor must wait in
        // `Leave` to be unlinked.
        for (const SharedTally* object = first_; object; object = object->next_) {
            if (const Standing standing = object->Now(); !standing.IsAsBegun()) {
                faults.push_back(Describe({object->Type(), standing}, "is held"));
            }
        }
        return faults;
    }

    void ForgetGone() {
        const std::lock_guard guard(lock_);
        // Living objects stay listed, and their faults are still told.
        kept_ = 0;
        untold_ = 0;
    }

private:
    struct Fault {
        const std::type_info* type;  ///< Null for an object whose class was not learnt yet.
        Standing standing;
    };

    static std::string Readable(const std::type_info* type) {
        if (!type) return "an object of the host's";
        int status = 0;
        // `__cxa_demangle` allocates with `malloc`, hence `std::free`. If it fails, the raw name
        // serves.
        const std::unique_ptr<char, decltype(&std::free)> name(
            abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
        return status == 0 ? name.get() : type->name();
    }

    /// `held` tells how the object stands, such as "is held".
    static std::string Describe(const Fault& fault, const char* held) {
        std::ostringstream text;
        text << Readable(fault.type);
        if (fault.standing.wasOverReleased) text << " was released more often than it was referenced, and";
        // A count of 3 reads "is held 2 times beyond its owner's reference".
        text << ' ' << held << ' ' << fault.standing.references - 1 << " times beyond its owner's reference";
        return text.str();
    }

    // Call with the lock held. Of 40 faults the first 32 are kept whole and `untold_` becomes 8,
    // so nothing is allocated.
    void Keep(const Fault& fault) {
        if (fault.standing.IsAsBegun()) return;
        if (kept_ < gone_.size()) {
            gone_[kept_++] = fault;
        } else {
            ++untold_;
        }
    }

    std::mutex lock_;
    SharedTally* first_ = nullptr;
    std::array<Fault, 32> gone_{};  ///< The first faults of the objects that are gone: enough to find a fault by.
    size_t kept_ = 0;
    size_t untold_ = 0;  ///< The faults beyond those.
};

void Enter(SharedTally& object) noexcept {
    Ledger::The().Enter(object);
}

void Leave(const Tally& object, const std::type_info& type) noexcept {
    Ledger::The().Leave(object, type);
}

void Leave(SharedTally& object, const std::type_info& type) noexcept {
    Ledger::The().Leave(object, type);
}

}  // namespace detail

std::vector<std::string> ReferenceFaults() {
    return detail::Ledger::The().Faults();
}

void ForgetDestroyedResidents() {
    detail::Ledger::The().ForgetGone();
}

}  // namespace host
