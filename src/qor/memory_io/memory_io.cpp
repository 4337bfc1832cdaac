/*
 * Serves a string as a byte stream, with one position that reads, writes and seeks share; whatever
 * lengthens the string goes through `SetSize`, which holds the size limit and turns exceptions
 * into results.
 */
#include "qor/memory_io/memory_io.h"

#include <algorithm>

namespace qor::memory_io {

ResultCode MemoryIO::Read(void* buffer, uint32_t size, uint32_t* read) {
    *read = 0;
    // `copy` throws for a position past the end, which a seek may leave, so this test comes first.
    if (position_ >= storage_.size()) return result::Ok;
    *read = static_cast<uint32_t>(storage_.view().copy(static_cast<char*>(buffer), size, position_));
    position_ += *read;
    return result::Ok;
}

ResultCode MemoryIO::Write(const void* buffer, uint32_t size, uint32_t* written) {
    *written = 0;
    // With 10 bytes and the position at 15, writing 5 grows the string to 20 and leaves zeros in
    // 10 to 14.
    if (position_ + size > storage_.size()) {
        if (const ResultCode answer = SetSize(position_ + size); Failed(answer)) return answer;
    }
    std::copy_n(static_cast<const char*>(buffer), size, storage_.data() + position_);
    position_ += size;
    *written = size;
    return result::Ok;
}

ResultCode MemoryIO::Seek(Origin origin, int64_t offset, uint64_t* newPosition) {
    const uint64_t base = origin == Origin::Current ? position_ : origin == Origin::End ? storage_.size() : 0;
    // From position 3, offset -5 wraps in unsigned arithmetic, becomes -2 in the cast and is held
    // at 0.
    position_ = std::max<int64_t>(static_cast<int64_t>(base + offset), 0);
    return newPosition ? GetPosition(newPosition) : result::Ok;
}

ResultCode MemoryIO::GetPosition(uint64_t* position) {
    *position = position_;
    return result::Ok;
}

ResultCode MemoryIO::GetSize(uint64_t* size) {
    *size = storage_.size();
    return result::Ok;
}

ResultCode MemoryIO::SetSize(uint64_t size) {
    if (size > UINT32_MAX) return result::OutOfMemory;
    return Boundary(nullptr, [&] { storage_.resize(static_cast<size_t>(size)); });
}

}  // namespace qor::memory_io
