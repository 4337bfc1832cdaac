#include "services/parental_control_context_storage/context_storage_impl.h"

#include <string>

#include "api/serialization.h"
#include "api/task/context.h"
#include "qor/object.h"

namespace wd::parental_control {
namespace {

/// Keeps the task's context in the host's store. It has no state, and leaves it to the task to save in order.
class ContextStorage : public qor::ObjectBase<IContextStorage> {
public:
    explicit ContextStorage(qor::IServiceLocator* locator)
        : ObjectBase(locator),
          store_(qor::GetInterface<IPersistentStore>(locator)),
          serializer_(qor::GetInterface<IStoreSerializer>(locator)),
          descriptors_(qor::GetInterface<ISerObjDescriptorRegistry>(locator)) {
        QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "ContextStorage created";
    }

    qor::ResultCode Load(TaskContext& context) override {
        return Boundary([&] {
            QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "BrenmarTask ContextStorage: Load Context";
            TaskContext stored;
            qor::SerObjRef reference = ReferenceTo(stored);
            const qor::ResultCode answer = serializer_->Read(&reference, store_.get());
            if (answer == qor::result::FileNotFound) {
                QOR_TRACE(Tracer(), qor::TraceLevel::Warning) << "BrenmarTask ContextStorage: storage is not found";
                context = {};
                return;
            }
            RequireDone(answer);
            context = std::move(stored);
        });
    }

    qor::ResultCode Save(const TaskContext& context) override {
        return Boundary([&] {
            QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "BrenmarTask ContextStorage: Save Context";
            EmptyStore();
            qor::SerObjRef reference = ReferenceTo(context);
            RequireDone(serializer_->Write(&reference, store_.get()));
            qor::CheckResult(store_->Commit());
        });
    }

private:
    /// A success other than `Ok` is no sign that the record was read or written.
    static void RequireDone(qor::ResultCode answer) {
        qor::CheckResult(answer);
        qor::Check(answer == qor::result::Ok, u"the serializer did not do what it was asked");
    }

    qor::SerObjRef ReferenceTo(const TaskContext& context) const {
        qor::SerObjRef reference{.object = const_cast<TaskContext*>(&context)};
        qor::CheckResult(descriptors_->GetDescriptor(TaskContext::serTypeId, &reference.descriptor));
        qor::Check(reference.descriptor, u"the registry answered with no descriptor");
        return reference;
    }

    void EmptyStore() const {
        for (uint32_t left = qor::Fetch(*store_, &IPersistentStore::GetEntryCount); left > 0; --left) {
            qor::CheckResult(store_->DeleteEntry(FirstEntryName().c_str()));
        }
    }

    std::string FirstEntryName() const {
        uint32_t length = qor::Fetch(*store_, &IPersistentStore::GetEntryName, 0, nullptr);
        std::string name(length, '\0');
        qor::CheckResult(store_->GetEntryName(0, name.data(), &length));
        return name;
    }

    const qor::objptr_t<IPersistentStore> store_;
    const qor::objptr_t<IStoreSerializer> serializer_;
    const qor::objptr_t<ISerObjDescriptorRegistry> descriptors_;
};

}  // namespace

qor::ResultCode GetContextStorageObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<ContextStorage>(locator, out);
}

}  // namespace wd::parental_control
