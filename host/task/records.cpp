/*
 * Keeps the task's context in memory as named JSON texts and gives the services that save and load
 * it. A save goes from StoreSerializer::Write through Put into pending_, and counts once Commit
 * has copied that to committed_, from which Read and StoredContext load. Settings take another
 * path: CreateWriter makes a writer, Serialize fills its text, and Finish sends it to the stream.
 */
#include "host/task/records.h"

#include "host/task/record_json.h"

namespace host {
namespace {

using wd::parental_control::TaskContext;
using wd::parental_control::TaskSettings;

// The members are walked by the descriptions in record_json.cpp, so no field is listed here.
constexpr qor::SerFieldDescriptor NoFields[] = {{}};
constexpr qor::SerObjDescriptor SettingsDescriptor{TaskSettings::serTypeId, "TaskSettings", sizeof(TaskSettings),
                                                   NoFields, nullptr};
constexpr qor::SerObjDescriptor ContextDescriptor{TaskContext::serTypeId, "TaskContext", sizeof(TaskContext), NoFields,
                                                  nullptr};

template <class Record>
Record& Unwrap(const qor::SerObjRef& reference) {
    // The bare object pointer says nothing of its type, so the id must be compared before the
    // cast.
    qor::Check(reference.descriptor->typeId == Record::serTypeId, u"a record of another type");
    return *static_cast<Record*>(reference.object);
}

class JsonWriter : public qor::SimpleObjectBase<wd::IJsonWriter> {
public:
    explicit JsonWriter(qor::IIO* stream) : stream_(stream) {}

    qor::ResultCode Finish() override {
        uint32_t written = 0;
        return stream_->Write(text.data(), static_cast<uint32_t>(text.size()), &written);
    }

    std::string text;

private:
    const qor::objptr_t<qor::IIO> stream_;
};

}  // namespace

Records::Records(Host& host) {
    host.locator.Provide<wd::IPersistentStore>(store);
    host.locator.Provide<wd::IStoreSerializer>(serializer);
    host.locator.Provide<wd::ISerObjDescriptorRegistry>(descriptors_);
    host.locator.Provide<wd::IJsonWriterFactory>(json_);
    host.locator.Provide<wd::IJsonSerializer>(json_);
    host.locator.ProvideModuleClass<wd::parental_control::IContextStorage>(wd::class_id::ContextStorage);
}

TaskContext Records::StoredContext() const {
    const Entries entries = store.Committed();
    // With nothing committed a default context stands in; otherwise every part must be there, or
    // ContextFromJson raises.
    return entries.empty() ? TaskContext() : ContextFromJson(entries);
}

void Records::StoreContext(const TaskContext& context) {
    for (auto& [name, value] : ContextToJson(context)) store.Put(name, std::move(value));
    store.Commit();
}

qor::ResultCode Records::Store::DeleteEntry(const char* name) {
    return Serve([&] {
        const std::lock_guard guard(lock_);
        return pending_.erase(name) ? qor::result::Ok : qor::result::NotFound;
    });
}

qor::ResultCode Records::Store::GetEntryCount(uint32_t* count) {
    return Serve([&] {
        const std::lock_guard guard(lock_);
        *count = static_cast<uint32_t>(pending_.size());
    });
}

qor::ResultCode Records::Store::GetEntryName(uint32_t index, char* buffer, uint32_t* length) {
    return Serve([&] {
        const std::lock_guard guard(lock_);
        // Names come in key order, and a deletion shifts those behind it down: with entry 0 gone,
        // the former entry 1 answers to 0.
        if (index >= pending_.size()) return qor::result::InvalidIndex;
        const std::string& name = std::next(pending_.begin(), index)->first;
        // Without a buffer this asks for the size alone. A name of 22 characters gives 23 with the
        // terminator, and a buffer of 22 is refused with the length unchanged.
        if (buffer && *length <= name.size()) return qor::result::BufferTooSmall;
        *length = static_cast<uint32_t>(name.size() + 1);
        if (buffer) std::copy_n(name.c_str(), *length, buffer);
        return qor::result::Ok;
    });
}

qor::ResultCode Records::Store::Commit() {
    return Serve([&] {
        const std::lock_guard guard(lock_);
        // Copied and not moved, since later changes build on what pending_ holds.
        committed_ = pending_;
    });
}

void Records::Store::Put(const std::string& name, std::string value) {
    const std::lock_guard guard(lock_);
    pending_[name] = std::move(value);
}

Records::Entries Records::Store::Committed() const {
    const std::lock_guard guard(lock_);
    // A copy made under the lock, so the caller can parse it while others write.
    return committed_;
}

void Records::Store::Rollback() {
    const std::lock_guard guard(lock_);
    pending_ = committed_;
}

qor::ResultCode Records::StoreSerializer::Write(qor::SerObjRef* object, wd::IPersistentStore* store) {
    return Serve([&] {
        for (auto& [name, value] : ContextToJson(Unwrap<TaskContext>(*object))) {
            // The cast relies on the constructor, which provides no store but this class's own.
            // The texts are complete before the first Put, so a failed conversion changes no
            // entry.
            static_cast<Store*>(store)->Put(name, std::move(value));
        }
    });
}

qor::ResultCode Records::StoreSerializer::Read(qor::SerObjRef* object, wd::IPersistentStore* store) {
    return Serve([&] {
        return reading.Serve([&] {
            const Entries entries = static_cast<Store*>(store)->Committed();
            // Entries that were put but not committed don't count here.
            if (entries.empty()) return qor::result::FileNotFound;
            Unwrap<TaskContext>(*object) = ContextFromJson(entries);
            return qor::result::Ok;
        });
    });
}

qor::ResultCode Records::Descriptors::GetDescriptor(uint32_t typeId, const qor::SerObjDescriptor** descriptor) {
    return Serve([&] {
        for (const qor::SerObjDescriptor* known : {&SettingsDescriptor, &ContextDescriptor}) {
            if (known->typeId != typeId) continue;
            *descriptor = known;
            return qor::result::Ok;
        }
        return qor::result::MetaInformationNotFound;
    });
}

qor::ResultCode Records::Json::CreateWriter(qor::IIO* stream, const wd::JsonWriterOptions*, wd::IJsonWriter** writer) {
    // The caller owns the detached writer and has to release it.
    return Serve([&] { *writer = Make<JsonWriter>(stream).detach(); });
}

qor::ResultCode Records::Json::Serialize(const qor::SerObjRef* object, wd::IJsonWriter* writer, uint32_t, uint32_t) {
    // The writer must come from CreateWriter, and any text set before is replaced.
    return Serve([&] { static_cast<JsonWriter*>(writer)->text = SettingsToJson(Unwrap<TaskSettings>(*object)); });
}

}  // namespace host
