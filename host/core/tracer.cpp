#include "host/core/tracer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace host {

// A record's level lies in front of its text.
constexpr size_t HeaderSize = sizeof(qor::TraceLevel);

qor::ResultCode Tracer::ReserveRecord(qor::TraceLevel level, char** buffer, uint32_t size) {
    const bool isNew = level != qor::TraceLevel::Grow;
    if (isNew && level > level_.load(std::memory_order_relaxed)) return qor::result::False;
    return Serve([&] {
        auto* const block = static_cast<char*>(std::realloc(isNew ? nullptr : *buffer - HeaderSize, HeaderSize + size));
        qor::Check(block);
        if (isNew) std::memcpy(block, &level, HeaderSize);
        *buffer = block + HeaderSize;
    });
}

void Tracer::CommitRecord(char* buffer, uint32_t length) {
    Record record{.text = std::string(buffer, length)};
    std::memcpy(&record.level, buffer - HeaderSize, HeaderSize);
    std::free(buffer - HeaderSize);
    if (receiver_) return receiver_(record);

    const std::lock_guard guard(lock_);
    records_.push_back(std::move(record));
}

std::vector<Tracer::Record> Tracer::Take() {
    const std::lock_guard guard(lock_);
    return std::exchange(records_, {});
}

std::vector<std::string> Tracer::Texts(qor::TraceLevel level) const {
    const std::lock_guard guard(lock_);
    std::vector<std::string> texts;
    for (const Record& record : records_) {
        if (record.level == level) texts.push_back(record.text);
    }
    return texts;
}

bool Tracer::Mentions(std::string_view text) const {
    const std::lock_guard guard(lock_);
    return std::ranges::any_of(records_, [&](const Record& record) { return record.text.find(text) != text.npos; });
}

}  // namespace host
