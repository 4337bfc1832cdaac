#pragma once

#include <algorithm>
#include <memory>

#include "api/varnel/root.h"
#include "qor/rtl/error_handling.h"

#pragma pack(push, 4)

namespace varnel {

/// Elements back to back in the root's memory. Growing moves them, so that it cannot lose what they own.
/// The copying constructor and operator raise where `Assign` fails.
template <class T>
class cVector {
public:
    cVector() = default;
    cVector(const cVector& other) : cVector() { *this = other; }
    ~cVector() { Clear(); }

    cVector(cVector&& other) noexcept : data_(other.data_), usedBytes_(other.usedBytes_), bytes_(other.bytes_) {
        other.Forget();
    }

    cVector& operator=(const cVector& other) {
        qor::CheckResult(Assign(other));
        return *this;
    }

    T* begin() { return data_; }
    T* end() { return data_ + size(); }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size(); }
    T& operator[](size_t index) { return data_[index]; }
    const T& operator[](size_t index) const { return data_[index]; }
    size_t size() const { return usedBytes_ / sizeof(T); }
    size_t capacity() const { return bytes_ / sizeof(T); }

    /// A failure changes nothing.
    ResultCode Reserve(size_t count) {
        static_assert(std::is_nothrow_move_constructible_v<T>);
        if (count <= capacity()) return qor::result::Ok;
        if (!Root()) return qor::result::NotInitialized;
        if (count > UINT32_MAX / sizeof(T)) return qor::result::OutOfMemory;
        void* block = nullptr;
        const ResultCode answer = Root()->Allocate(&block, BytesOf(count));
        if (qor::Failed(answer)) return answer;

        const size_t kept = size();
        std::uninitialized_move(begin(), end(), static_cast<T*>(block));
        Clear();
        data_ = static_cast<T*>(block);
        usedBytes_ = BytesOf(kept);
        bytes_ = BytesOf(count);
        return qor::result::Ok;
    }

    /// After a failure some of the elements may have been copied.
    ResultCode Assign(const cVector& source) {
        return qor::Boundary(nullptr, [&] {
            qor::CheckResult(Reserve(source.size()));
            const size_t common = std::min(size(), source.size());
            for (size_t i = 0; i < common; ++i) data_[i] = source[i];
            std::destroy(begin() + common, end());
            usedBytes_ = BytesOf(common);
            std::uninitialized_copy(source.begin() + common, source.end(), end());
            usedBytes_ = BytesOf(source.size());
        });
    }

    /// Null on failure.
    T* AppendDefault() { return qor::Succeeded(Append()) ? end() - 1 : nullptr; }

    /// `element` is none of this vector's own.
    ResultCode PushBack(const T& element) { return Append(element); }
    ResultCode PushBack(T&& element) { return Append(std::move(element)); }

    /// Removes the elements from `first` to `last` inclusive, as far as they exist, and returns their number.
    size_t Erase(size_t first, size_t last) {
        if (first >= size() || last < first) return 0;
        const size_t erased = std::min(last, size() - 1) - first + 1;
        std::destroy_n(begin() + first, erased);
        for (T* element = begin() + first + erased; element != end(); ++element) {
            std::construct_at(element - erased, std::move(*element));
            std::destroy_at(element);
        }
        usedBytes_ = BytesOf(size() - erased);
        return erased;
    }

    /// Also gives the memory back.
    void Clear() {
        std::destroy(begin(), end());
        if (data_) Root()->Free(data_);
        Forget();
    }

private:
    static uint32_t BytesOf(size_t count) { return static_cast<uint32_t>(count * sizeof(T)); }

    template <class... Args>
    ResultCode Append(Args&&... args) {
        return qor::Boundary(nullptr, [&] {
            if (size() >= capacity()) qor::CheckResult(Reserve(2 * size() + 2));
            std::construct_at(end(), std::forward<Args>(args)...);
            usedBytes_ = BytesOf(size() + 1);
        });
    }

    void Forget() {
        data_ = nullptr;
        usedBytes_ = bytes_ = 0;
    }

    T* data_ = nullptr;
    uint32_t usedBytes_ = 0;
    uint32_t bytes_ = 0;
};

}  // namespace varnel

#pragma pack(pop)
