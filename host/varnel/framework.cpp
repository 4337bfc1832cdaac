/*
 * Gives the module the root services it asks of its framework: a table of functions found by kind
 * and id, and methods for descriptors, records and memory. ImportFunction hands out the addresses
 * of the free functions above it, which answer with result codes. Records are made and destroyed
 * by the entry that kinds_ has for their id.
 */
#include "host/varnel/framework.h"

#include "api/varnel/application_records.h"
#include "qor/text/cast.h"

namespace host {
namespace {

using namespace varnel;
namespace result = qor::result;

// The module only ever hands over whole strings and terminated texts.

qor::WString Decode(const void* text, CodePage codePage) {
    // Any code page but Utf16 is read as narrow text.
    if (codePage == CodePage::Utf16) return static_cast<const char16_t*>(text);
    return qor::text::NarrowToWide(static_cast<const char*>(text));
}

ResultCode SetString(VarnelString* string, uint32_t, uint32_t, const void* text, uint32_t, CodePage codePage) {
    return qor::Boundary(nullptr, [&] { return string->Assign(Decode(text, codePage)); });
}

ResultCode ExportString(void* buffer, uint32_t capacity, CodePage to, const void* text, uint32_t bytes, CodePage from,
                        uint32_t, uint32_t* length) {
    if (from != CodePage::Utf16 || to != CodePage::Utf8) return result::NotSupported;
    return qor::Boundary(nullptr, [&] {
        // The length comes in bytes: 6 bytes are 3 UTF-16 units.
        const auto utf8 = qor::text::WideToNarrow({static_cast<const char16_t*>(text), bytes / sizeof(char16_t)});
        *length = static_cast<uint32_t>(utf8.size() + 1);
        // The length is set before the check, so a refused caller learns what it needs: "abc" asks
        // for 4 with the terminator, and a capacity of 3 is too small.
        if (*length > capacity) return result::BufferTooSmall;
        std::copy_n(utf8.c_str(), *length, static_cast<char*>(buffer));
        return result::Ok;
    });
}

ResultCode CompareString(const VarnelString* string, uint32_t, uint32_t, const void* text, uint32_t, CodePage codePage,
                         uint32_t, uint32_t) {
    return qor::Boundary(nullptr,
                         [&] { return Decode(text, codePage) == string->view() ? result::Ok : result::NotMatched; });
}

ResultCode InitDateTime(varnel::DateTime* field) {
    *field = {};
    return result::Ok;
}

struct Export {
    // Function::Signature checks the address at compile time, the last chance to do so before the
    // cast to a void pointer drops its type.
    template <class Function>
    Export(Function, typename Function::Signature* address)
        : kind(Function::kind), id(Function::id), address(reinterpret_cast<void*>(address)) {}

    uint32_t kind;
    uint32_t id;
    void* address;
};

}  // namespace

VarnelFramework::VarnelFramework(Host& host) {
    SetRoot(this);
    host.locator.Provide<IVarnelRootProvider>(*this);
}

ResultCode VarnelFramework::GetRoot(VarnelRoot** root) {
    return Serve([&] { *root = this; });
}

ResultCode VarnelFramework::ImportFunction(void** address, uint32_t kind, uint32_t id, uint32_t) {
    const Export exports[] = {{function::SetString(), SetString},
                              {function::ExportString(), ExportString},
                              {function::CompareString(), CompareString},
                              {function::InitDateTime(), InitDateTime}};
    for (const Export& entry : exports) {
        if (entry.kind != kind || entry.id != id) continue;
        *address = entry.address;
        return result::Ok;
    }
    return result::NotFound;
}

ResultCode VarnelFramework::FindDescriptor(RecordDescriptor** descriptor, SerId id) {
    const auto found = descriptors.find(id);
    if (found == descriptors.end()) return result::NotFound;
    *descriptor = &found->second;
    return result::Ok;
}

ResultCode VarnelFramework::CreateRecord(SerId id, cSerializable** record) {
    if (!kinds_.contains(id)) return result::NotFound;
    return Serve([&] { *record = kinds_.at(id).create(); });
}

ResultCode VarnelFramework::ReleaseRecord(cSerializable* record) {
    // The record's own id chooses the destroy that belongs to its create; an id without an entry
    // raises inside Boundary.
    return qor::Boundary(nullptr, [&] { kinds_.at(record->getSerId()).destroy(record); });
}

ResultCode VarnelFramework::CompareRecords(const cSerializable* a, const cSerializable* b, uint32_t, uint32_t) {
    using Id = cAppControlAppCategoryId;  // the only kind that the module compares
    // Both kinds are checked before the casts. Records of any other kind don't match, not even one
    // with itself.
    const bool equal = a->isBasedOn(Id::serId) && b->isBasedOn(Id::serId) &&
                       static_cast<const Id*>(a)->id == static_cast<const Id*>(b)->id;
    return equal ? result::Ok : result::NotMatched;
}

ResultCode VarnelFramework::Allocate(void** block, uint32_t bytes) {
    return Reallocate(block, nullptr, bytes);
}

ResultCode VarnelFramework::Reallocate(void** block, void* old, uint32_t bytes) {
    *block = memory.Reallocate(old, bytes);
    // On failure the block is null by now, so a caller needs its own copy of the old pointer.
    return *block ? result::Ok : result::OutOfMemory;
}

ResultCode VarnelFramework::Free(void* block) {
    memory.Free(block);
    return result::Ok;
}

}  // namespace host
