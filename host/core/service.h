#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "qor/object.h"

namespace host {

/// Lets a test break a service.
class Failable {
public:
    /// From now on every call answers `result` and does nothing else; `Ok` mends the service. A success other than
    /// `Ok`, such as `False`, is an odd answer: one that fills in nothing that it was asked for.
    void FailWith(qor::ResultCode result) { failure_ = result; }

    /// The edge of each operation: runs `body` unless the service is broken, and turns exceptions into results.
    template <class Body>
    qor::ResultCode Serve(Body&& body) const noexcept {
        const qor::ResultCode failure = failure_;
        return failure != qor::result::Ok ? failure : qor::Boundary(nullptr, body);
    }

private:
    std::atomic<qor::ResultCode> failure_ = qor::result::Ok;
};

namespace detail {

size_t NewThreadNumber();
inline constinit thread_local size_t threadNumber = SIZE_MAX;  ///< Until the thread first asks.

/// This thread's number, from 0 in the order in which threads first ask: for counts that threads keep apart, so that
/// they do not queue for one cache line.
inline size_t ThreadNumber() {
    if (threadNumber == SIZE_MAX) [[unlikely]]
        threadNumber = NewThreadNumber();
    return threadNumber;
}

/// How an object stands with its references when the ledger looks. The first is its owner's.
struct Standing {
    int64_t references = 1;
    bool wasOverReleased = false;  ///< Its count fell to 0 once: a counted object would have been gone.

    bool IsAsBegun() const { return references == 1 && !wasOverReleased; }
};

/// The class of an object of the host's, learnt while the object is whole: in the destructor of its base it is that
/// base alone. Written once, so that threads that share the object do not write its line at every reference.
class Kind {
public:
    void Learn(const std::type_info& type) {
        if (!Type()) type_.store(&type, std::memory_order_relaxed);
    }

    /// Null until the object is first referenced or released.
    const std::type_info* Type() const { return type_.load(std::memory_order_relaxed); }

private:
    std::atomic<const std::type_info*> type_ = nullptr;
};

/// The references of an object that one call uses, in one count.
class Tally : public Kind {
public:
    uint32_t Add() { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }

    uint32_t Remove() {
        const uint32_t remaining = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (remaining == 0) overReleased_.store(true, std::memory_order_relaxed);
        return remaining;
    }

    Standing Now() const {
        return {static_cast<int32_t>(references_.load(std::memory_order_acquire)), overReleased_.load()};
    }

private:
    std::atomic<uint32_t> references_ = 1;
    std::atomic<bool> overReleased_ = false;
};

/// The references of an object that threads share. Each thread counts those that it takes and gives back apart, on a
/// cache line of its own, and the object's count is the owner's one and the sum of the threads'. A thread that gives
/// back more than it took adds them all up, as they stood at one moment, to see whether the count fell to 0.
class SharedTally : public Kind {
public:
    /// An object that its owner keeps answers 1, whatever the module holds: the sum would bring the threads back to
    /// one line.
    uint32_t Add() {
        Own().fetch_add(Change + 1);
        return 1;
    }

    uint32_t Remove() {
        if (Held(Own().fetch_add(Change - 1)) <= 0) SeeWhetherOverReleased();
        return 1;
    }

    /// The sum as the threads' counts are read one after the other: exact while no other thread changes them.
    Standing Now() const;

private:
    friend class Ledger;

    // A thread's word counts the changes in its upper half, and its references plus `Bias` in the lower one, so that
    // one addition changes both and two readings that agree are the same moment.
    static constexpr uint64_t Change = uint64_t{1} << 32;
    static constexpr uint64_t Bias = uint64_t{1} << 31;

    struct alignas(64) Share {
        std::atomic<uint64_t> word = Bias;
    };

    static int64_t Held(uint64_t word) { return static_cast<int64_t>(word & (Change - 1)) - int64_t{Bias}; }
    std::atomic<uint64_t>& Own() { return shares_[ThreadNumber() % shares_.size()].word; }
    /// The sum of the threads' counts, if none changed while they were read twice.
    std::optional<int64_t> AgreedHeld() const;
    void SeeWhetherOverReleased();

    std::array<Share, 16> shares_;
    alignas(64) std::atomic<bool> overReleased_ = false;

    // The ledger's, under its lock.
    bool isListed_ = false;
    SharedTally* previous_ = nullptr;
    SharedTally* next_ = nullptr;
};

/// Lists the object until it leaves.
void Enter(SharedTally& object) noexcept;

/// Each takes the object off the list if it is there, and keeps its fault, if it has one, to be told. `type` names an
/// object whose class was never learnt. They ask for no memory: the module may have failed for want of it, and the
/// destructors that call them cannot fail.
void Leave(const Tally& object, const std::type_info& type) noexcept;
void Leave(SharedTally& object, const std::type_info& type) noexcept;

/// What the host's objects share: they count the references that they hand out, as a real host's do.
template <class Count, class... Interfaces>
class Counted : public qor::Implements<Interfaces...> {
public:
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    uint32_t AddRef() final {
        count_.Learn(typeid(*this));
        return count_.Add();
    }

    uint32_t Release() final {
        count_.Learn(typeid(*this));
        return count_.Remove();
    }

protected:
    Counted() = default;
    ~Counted() { Leave(count_, typeid(*this)); }

    Count count_;
};

}  // namespace detail

/// An object of the host's that lives for one call, on the stack, and that the module may hold only during that call.
/// When it goes, the ledger below learns whether the module still held it or gave a reference back twice. Nothing else
/// of it reaches the ledger, so that making one costs no lock and no memory.
template <class... Interfaces>
class Scoped : public detail::Counted<detail::Tally, Interfaces...> {};

/// An object of the host's that the module may hold, and that its owner outlives: a service, or an object that lies in
/// a feature. The ledger lists it while it lives, so that the host can name it whenever the module holds it beyond
/// its owner's reference. Threads share it without queueing for its count.
template <class... Interfaces>
class Resident : public detail::Counted<detail::SharedTally, Interfaces...> {
public:
    Resident() { detail::Enter(this->count_); }
};

/// The objects of the host's whose references are not as they began: each one that is held beyond its owner's
/// reference now, or was destroyed while held, or was released more often than it was referenced. Any thread.
std::vector<std::string> ReferenceFaults();

/// Clears the faults of the objects that are gone.
void ForgetDestroyedResidents();

/// A service that lives as long as the host does.
template <class... Interfaces>
class Service : public Resident<Interfaces...>, public Failable {};

/// Makes a short-lived object of the host's, derived from `qor::SimpleObjectBase`. Unlike the module's own objects it
/// does not keep the library loaded.
template <class T, class... Args>
qor::objptr_t<T> Make(Args&&... args) {
    struct Complete final : T {
        explicit Complete(Args&&... args) : T(std::forward<Args>(args)...) {}
        void Dispose() noexcept override { delete this; }
    };
    return qor::objptr_t<T>::adopt(new Complete(std::forward<Args>(args)...));
}

/// Hands `object` out, with a reference, through an out argument.
template <class Interface, class T>
void HandOut(T& object, Interface** out) {
    *out = qor::objptr_t<Interface>(&object).detach();
}

}  // namespace host
