#include "internal/helpers/service_locator/service_locator_socks.h"

#include "qor/object.h"

namespace wd {
namespace {

class ServiceLocatorSocks : public qor::SimpleObjectBase<qor::IServiceLocator> {
public:
    ServiceLocatorSocks(qor::IServiceLocator* locator, qor::objptr_t<qor::ITracer> tracer)
        : locator_(locator), tracer_(std::move(tracer)) {}

    qor::ResultCode GetInterface(qor::InterfaceId id, uint32_t instance, qor::IObject** out) override {
        if (!out) return qor::result::InvalidArgument;
        switch (id) {
            case qor::ITracer::iid: *out = qor::objptr_t(tracer_).detach(); return qor::result::Ok;
            case qor::IServiceLocator::iid: *out = qor::objptr_t(locator_).detach(); return qor::result::Ok;
            default: return locator_->GetInterface(id, instance, out);
        }
    }

private:
    const qor::objptr_t<qor::IServiceLocator> locator_;
    const qor::objptr_t<qor::ITracer> tracer_;
};

}  // namespace

qor::objptr_t<qor::IServiceLocator> MakeServiceLocatorSocks(qor::IServiceLocator* locator,
                                                            qor::objptr_t<qor::ITracer> tracer) {
    return qor::CreateSimpleObject<ServiceLocatorSocks>(locator, std::move(tracer));
}

}  // namespace wd
