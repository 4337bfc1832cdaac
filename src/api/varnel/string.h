#pragma once

#include <string_view>

#include "api/varnel/root.h"

#pragma pack(push, 4)

namespace varnel {

/// UTF-16 text in the root's memory. An operation that fails changes nothing; the copying ones raise.
class VarnelString {
public:
    VarnelString() = default;
    VarnelString(const VarnelString& other) { *this = other; }
    VarnelString(VarnelString&& other) noexcept;
    VarnelString& operator=(const VarnelString& other);
    ~VarnelString();

    const char16_t* c_str() const { return data_ ? data_ : u""; }
    std::u16string_view view() const { return {c_str(), length_}; }
    uint32_t capacity() const { return capacity_; }

    ResultCode Reserve(size_t length);
    ResultCode Assign(const VarnelString& source) { return Assign(source.view()); }
    ResultCode Assign(std::u16string_view text);

    /// Has the framework convert a terminated text. Null is the empty text.
    ResultCode SetText(const void* text, CodePage codePage);

    /// The framework's comparison with a terminated text.
    bool Matches(const char* text) const;

private:
    char16_t* data_ = nullptr;
    uint32_t length_ = 0;
    uint32_t capacity_ = 0;
};

}  // namespace varnel

#pragma pack(pop)
