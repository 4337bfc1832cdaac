#pragma once

#include <map>

#include "api/varnel/serializable.h"
#include "host/core/host.h"

namespace host {

/// The Varnel root. Records may only exist while it does. Its tables are filled before other threads run.
class VarnelFramework : public Feature, public Service<varnel::IVarnelRootProvider>, private varnel::VarnelRoot {
public:
    explicit VarnelFramework(Host& host);

    qor::ResultCode GetRoot(varnel::VarnelRoot** root) override;

    /// Lets `CreateRecord` make a record of the host's.
    template <class Record>
    void AddKind() {
        kinds_[Record::serId] = {[]() -> varnel::cSerializable* { return new Record; },
                                 [](varnel::cSerializable* record) { delete static_cast<Record*>(record); }};
    }

    /// Apart from the host's allocator, because stored records outlive the module's objects.
    Allocator memory;
    std::map<varnel::SerId, varnel::RecordDescriptor> descriptors;

private:
    struct Kind {
        varnel::cSerializable* (*create)();
        void (*destroy)(varnel::cSerializable*);
    };

    qor::ResultCode ImportFunction(void** function, uint32_t kind, uint32_t id, uint32_t reserved) override;
    qor::ResultCode FindDescriptor(varnel::RecordDescriptor** descriptor, varnel::SerId id) override;
    qor::ResultCode CreateRecord(varnel::SerId id, varnel::cSerializable** record) override;
    qor::ResultCode ReleaseRecord(varnel::cSerializable* record) override;
    qor::ResultCode CompareRecords(const varnel::cSerializable* a, const varnel::cSerializable* b, uint32_t fields,
                                   uint32_t reserved) override;
    qor::ResultCode Allocate(void** block, uint32_t bytes) override;
    qor::ResultCode Reallocate(void** block, void* old, uint32_t bytes) override;
    qor::ResultCode Free(void* block) override;

    std::map<varnel::SerId, Kind> kinds_;
};

}  // namespace host
