#include "internal/helpers/tracer/serializable_to_json.h"

#include "api/serialization.h"

namespace wd::helpers {

qor::String SerializableToJson(qor::IServiceLocator* locator, const void* record, uint32_t typeId) {
    const qor::ServiceProvider<qor::IAllocator, ISerObjDescriptorRegistry, IJsonWriterFactory, IJsonSerializer> host(
        locator);

    const auto stream = qor::CreateSimpleObject<qor::memory_io::MemoryIO>();
    const JsonWriterOptions options;
    const auto writer =
        qor::Fetch(*host.Service<IJsonWriterFactory>(), &IJsonWriterFactory::CreateWriter, stream.get(), &options);

    qor::SerObjRef reference{.object = const_cast<void*>(record), .allocator = host.Service<qor::IAllocator>()};
    qor::CheckResult(host.Service<ISerObjDescriptorRegistry>()->GetDescriptor(typeId, &reference.descriptor));
    qor::Check(reference.descriptor, u"the registry answered with no descriptor");
    qor::CheckResult(host.Service<IJsonSerializer>()->Serialize(&reference, writer.get(), 0, 0));
    qor::CheckResult(writer->Finish());
    return stream->Contents();
}

}  // namespace wd::helpers
