#include "api/varnel/buffer.h"

#include "api/varnel/import.h"
#include "qor/rtl/error_handling.h"

namespace varnel {

void* cMemChunk::resize(uint32_t size, bool keep) {
    if (size == CurrentSize) return data_;
    if (size > capacity_) {
        ReplaceBlock(size, keep);
    } else {
        used_ = size;
    }
    return data_;
}

void* cMemChunk::reallocate(uint32_t size, bool keep) {
    if (size == CurrentSize) size = used_;
    if (size == 0) {
        clear();
        return nullptr;
    }
    if (size != capacity_) ReplaceBlock(size, keep);
    return data_;
}

void cMemChunk::clear() {
    if (data_) memory_->Free(data_);
    Hold(nullptr, 0);
}

void cMemChunk::Hold(void* block, uint32_t capacity) {
    data_ = block;
    used_ = 0;
    capacity_ = capacity;
}

void cMemChunk::ReplaceBlock(uint32_t size, bool keep) {
    if (!memory_) return;
    if (!keep) cMemChunk::clear();
    void* block = nullptr;
    const ResultCode answer = keep ? memory_->Reallocate(&block, data_, size) : memory_->Allocate(&block, size);
    if (qor::Failed(answer)) return cMemChunk::clear();
    Hold(block, size);
    used_ = size;
}

ResultCode ExportText(const VarnelString& string, cMemChunk* buffer) {
    if (!buffer) return qor::result::InvalidArgument;
    const auto bytes = static_cast<uint32_t>(string.view().size() * sizeof(char16_t));
    uint32_t length = 0;
    const auto write = [&] {
        return Call<function::ExportString>(buffer->data(), buffer->capacity(), CodePage::Utf8, string.c_str(), bytes,
                                            CodePage::Utf16, function::ExportString::Terminated, &length);
    };

    ResultCode answer = write();
    if (answer == qor::result::BufferTooSmall) {
        answer = buffer->resize(length, false) ? write() : qor::result::OutOfMemory;
    }
    if (qor::Succeeded(answer)) buffer->resize(length, true);
    return answer;
}

}  // namespace varnel

namespace wd::parental_control {

qor::String ReadVarnelText(const varnel::VarnelString& string) {
    varnel::cCharBuff<256> buffer;
    const qor::ResultCode answer = varnel::ExportText(string, &buffer);
    if (answer == qor::result::OutOfMemory) throw std::bad_alloc();
    if (qor::Failed(answer)) return {};
    const std::string_view text(static_cast<const char*>(buffer.data()), buffer.used());
    return qor::String(text.substr(0, text.find('\0')));
}

}  // namespace wd::parental_control
