#pragma once

#include <map>
#include <string>

#include "api/serialization.h"
#include "api/task/context.h"
#include "host/core/host.h"

namespace host {

/// The store that keeps the task's context, and the services that write the task's records. The descriptors of those
/// records are the host's own, and serve only to tell the two apart.
class Records : public Feature {
public:
    using Entries = std::map<std::string, std::string>;

    /// Changes wait beside what has been committed, and only the latter is read.
    class Store : public Service<wd::IPersistentStore> {
    public:
        qor::ResultCode DeleteEntry(const char* name) override;
        qor::ResultCode GetEntryCount(uint32_t* count) override;
        qor::ResultCode GetEntryName(uint32_t index, char* buffer, uint32_t* length) override;
        qor::ResultCode Commit() override;

        void Put(const std::string& name, std::string value);
        Entries Committed() const;
        void Rollback();

    private:
        mutable std::mutex lock_;
        Entries pending_;
        Entries committed_;
    };

    struct StoreSerializer : Service<wd::IStoreSerializer> {
        qor::ResultCode Write(qor::SerObjRef* object, wd::IPersistentStore* store) override;
        qor::ResultCode Read(qor::SerObjRef* object, wd::IPersistentStore* store) override;

        /// Breaks reading alone.
        Failable reading;
    };

    explicit Records(Host& host);

    /// What a new task would load.
    wd::parental_control::TaskContext StoredContext() const;

    /// As if an earlier task had saved it.
    void StoreContext(const wd::parental_control::TaskContext& context);

    void ReleaseModuleObjects() override { store.Rollback(); }

    Store store;
    StoreSerializer serializer;

private:
    struct Descriptors : Service<wd::ISerObjDescriptorRegistry> {
        qor::ResultCode GetDescriptor(uint32_t typeId, const qor::SerObjDescriptor** descriptor) override;
    };

    struct Json : Service<wd::IJsonWriterFactory, wd::IJsonSerializer> {
        qor::ResultCode CreateWriter(qor::IIO* stream, const wd::JsonWriterOptions*, wd::IJsonWriter** writer) override;
        qor::ResultCode Serialize(const qor::SerObjRef* object, wd::IJsonWriter* writer, uint32_t, uint32_t) override;
    };

    Descriptors descriptors_;
    Json json_;
};

}  // namespace host
