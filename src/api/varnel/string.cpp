#include "api/varnel/string.h"

#include <string>

#include "api/varnel/import.h"
#include "qor/rtl/error_handling.h"

namespace varnel {

VarnelString::VarnelString(VarnelString&& other) noexcept
    : data_(other.data_), length_(other.length_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.length_ = other.capacity_ = 0;
}

VarnelString& VarnelString::operator=(const VarnelString& other) {
    qor::CheckResult(Assign(other));
    return *this;
}

VarnelString::~VarnelString() {
    if (data_) Root()->Free(data_);
}

ResultCode VarnelString::Reserve(size_t length) {
    if (length <= capacity_) return qor::result::Ok;
    if (!Root()) return qor::result::NotInitialized;
    const uint64_t capacity = capacity_ == 0 ? length : uint64_t{length} + length / 2;
    const uint64_t bytes = (capacity + 1) * sizeof(char16_t);
    if (bytes > UINT32_MAX) return qor::result::OutOfMemory;

    void* block = nullptr;
    const ResultCode answer = Root()->Reallocate(&block, data_, static_cast<uint32_t>(bytes));
    if (qor::Failed(answer)) return answer;
    data_ = static_cast<char16_t*>(block);
    data_[length_] = 0;
    capacity_ = static_cast<uint32_t>(capacity);
    return qor::result::Ok;
}

ResultCode VarnelString::Assign(std::u16string_view text) {
    if (text.empty() && length_ == 0) return qor::result::Ok;
    if (qor::Failed(Reserve(text.size()))) return qor::result::OutOfMemory;
    std::char_traits<char16_t>::move(data_, text.data(), text.size());
    length_ = static_cast<uint32_t>(text.size());
    data_[length_] = 0;
    return qor::result::Ok;
}

ResultCode VarnelString::SetText(const void* text, CodePage codePage) {
    if (!text) return Assign(u"");
    return Call<function::SetString>(this, 0, function::WholeString, text, 0, codePage);
}

bool VarnelString::Matches(const char* text) const {
    return qor::Succeeded(Call<function::CompareString>(this, 0, function::WholeString, text, 0, CodePage::Ansi, 0, 0));
}

}  // namespace varnel
