#pragma once

#include <atomic>
#include <mutex>

namespace ComputerControl {

/// The base of a class with one instance, which is made from `Args` on first use.
template <class T, class... Args>
class CSingletonTemplate {
public:
    /// Makes the instance, and destroys it when the last lease ends. A product that creates its next task before it
    /// releases the last one thus does not take the instance away from the new one.
    class Lease {
    public:
        explicit Lease(Args... args) {
            const std::lock_guard guard(m_creationLock);
            Create(args...);
            ++m_leases;
        }

        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        ~Lease() {
            const std::lock_guard guard(m_creationLock);
            if (--m_leases == 0) delete m_instance.exchange(nullptr);
        }
    };

    static T& Instance(Args... args) {
        if (T* instance = Existing()) return *instance;
        const std::lock_guard guard(m_creationLock);
        return Create(args...);
    }

    static T* Existing() { return m_instance; }

private:
    static T& Create(Args... args) {
        if (!m_instance) m_instance = new T(args...);
        return *m_instance;
    }

    static inline std::mutex m_creationLock;
    static inline std::atomic<T*> m_instance = nullptr;
    static inline size_t m_leases = 0;
};

}  // namespace ComputerControl
