#pragma once

#include <algorithm>

#include "api/varnel/string.h"
#include "qor/types/string.h"

namespace varnel {

/// A block of the root's memory. When an allocation fails, the block is gone and the operation returns null.
class cMemChunk {
public:
    /// In place of a size: as many bytes as are used now.
    static constexpr uint32_t CurrentSize = 0xffffffff;

    cMemChunk() = default;
    cMemChunk(const cMemChunk&) = delete;
    cMemChunk& operator=(const cMemChunk&) = delete;
    virtual ~cMemChunk() { cMemChunk::clear(); }

    /// Sets the used size, growing the block if need be. `keep` asks for its contents to survive.
    virtual void* resize(uint32_t size, bool keep);

    /// Makes the block exactly so large.
    virtual void* reallocate(uint32_t size, bool keep);
    virtual void clear();

    void* data() const { return data_; }
    uint32_t used() const { return used_; }
    uint32_t capacity() const { return capacity_; }

protected:
    /// Takes `block` without freeing the one before.
    void Hold(void* block, uint32_t capacity);

    void* data_ = nullptr;
    uint32_t used_ = 0;
    uint32_t capacity_ = 0;

private:
    void ReplaceBlock(uint32_t size, bool keep);

    IMemory* const memory_ = Root();
};

/// Writes `string` as terminated UTF-8.
ResultCode ExportText(const VarnelString& string, cMemChunk* buffer);

/// A chunk whose first `Count` elements need no allocation.
template <class T, uint32_t Count>
class cBuff : public cMemChunk {
public:
    cBuff() { Hold(inline_, sizeof(inline_)); }
    ~cBuff() override {
        if (IsInline()) Hold(nullptr, 0);
    }

    void* resize(uint32_t size, bool keep) override {
        if (size == CurrentSize || size <= capacity_ || !IsInline()) return cMemChunk::resize(size, keep);
        const uint32_t keptBytes = keep ? used_ : 0;
        Hold(nullptr, 0);
        if (cMemChunk::resize(size, false)) std::copy_n(inline_, keptBytes / sizeof(T), static_cast<T*>(data_));
        return data_;
    }

    /// The inline buffer is not the root's to shrink.
    void* reallocate(uint32_t size, bool keep) override {
        return IsInline() && size != 0 ? resize(size, keep) : cMemChunk::reallocate(size, keep);
    }

    void clear() override { reset(); }

    /// Returns to the inline buffer.
    void reset() {
        if (!IsInline()) cMemChunk::clear();
        Hold(inline_, sizeof(inline_));
    }

private:
    bool IsInline() const { return data_ == inline_; }

    T inline_[Count] = {};
};

template <uint32_t Count>
using cCharBuff = cBuff<char, Count>;

}  // namespace varnel

namespace wd::parental_control {

/// The text as UTF-8; empty when the framework cannot convert it. Raises when memory runs out.
qor::String ReadVarnelText(const varnel::VarnelString& string);

}  // namespace wd::parental_control
