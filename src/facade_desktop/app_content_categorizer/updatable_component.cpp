#include "facade_desktop/app_content_categorizer/updatable_component.h"

#include "facade_desktop/common/data_storage_reader/data_storage_reader.h"

namespace wd::updatable_component {
namespace {

using data_storage_reader::IDataStorage;
using enum qor::TraceLevel;

auto MethodName(const char* className, const char* method) {
    return [=](qor::TraceStream& stream) {
        stream << "wd::updatable_component::" << className
               << "<struct wd::services::app_content_categorizer::deterministic::IAppContentCategorizer>::" << method;
    };
}

template <class Method>
qor::objptr_t<IDataStorage> OpenTraced(const qor::ObjectRootEx& services, const Method& method,
                                       const qor::WString& componentName, qor::WString& path) {
    QOR_TRACE(services.Tracer(), Enumeration)
        << method << " component name = " << componentName << ", opening storage..";
    auto storage = data_storage_reader::OpenComponentStorage(services.Locator(), componentName, &path);
    QOR_TRACE(services.Tracer(), Enumeration) << method << " component storage path = " << path;
    return storage;
}

}  // namespace

ServiceObject ServiceObjectHolder::GetService() {
    const qor::sync::LockGuard guard(lock_);
    if (!current_) {
        qor::WString path;
        const auto storage = OpenTraced(*this, MethodName("ServiceObjectHolder", "GetService"), componentName_, path);
        qor::Check(storage);
        // Nothing is in force to fall back on, and ratings from part of the databases narrow more than none.
        current_ = factory_.CreateServiceObject(*storage, DamagedDatabase::IsLeftOut);
    }
    return current_;
}

void ServiceObjectHolder::SetService(ServiceObject service) {
    const qor::sync::LockGuard guard(lock_);
    current_.swap(service);
}

UpdatableComponent::UpdatableComponent(qor::IServiceLocator* locator, const IServiceObjectFactory& factory,
                                       ServiceObjectHolder& holder, const qor::WString& componentName)
    : ObjectRootEx(locator), factory_(factory), holder_(holder) {
    Initialize(componentName);
}

void UpdatableComponent::Initialize(const qor::WString& componentName) {
    const auto method = MethodName("UpdatableComponent", "Initialize");
    QOR_TRACE(Tracer(), Progress) << method;
    qor::WString path;
    OpenTraced(*this, method, componentName, path);

    QOR_TRACE(Tracer(), Enumeration) << method << " subscribing to storage content change..";
    subscriber_.emplace(Locator(), std::move(path), static_cast<IDataStorageEvents&>(*this));
    QOR_TRACE(Tracer(), Enumeration) << method << " subscription succeeded";
    QOR_TRACE(Tracer(), Progress) << method << " succeeded";
}

qor::ResultCode UpdatableComponent::VerifyStorage(IDataStorage* storage, const void*) {
    return Boundary([&] {
        const auto method = MethodName("UpdatableComponent", "VerifyStorage");
        QOR_TRACE(Tracer(), Progress) << method;
        qor::Check(storage);
        SetReady(nullptr);
        QOR_TRACE(Tracer(), Enumeration) << method << " creating new service object..";
        SetReady(factory_.CreateServiceObject(*storage, DamagedDatabase::FailsTheBuild));
        QOR_TRACE(Tracer(), Progress) << method << " succeeded";
    });
}

qor::ResultCode UpdatableComponent::ChangesCommited(IDataStorage* storage, const void*) {
    return Boundary([&] {
        const auto method = MethodName("UpdatableComponent", "ChangesCommited");
        QOR_TRACE(Tracer(), Progress) << method;
        qor::Check(storage);
        const qor::sync::LockGuard guard(lock_);
        if (readyToUseInstance_) {
            holder_.SetService(std::exchange(readyToUseInstance_, nullptr));
        } else {
            QOR_TRACE(Tracer(), Warning) << method << " m_readyToUseInstance is null";
        }
        QOR_TRACE(Tracer(), Progress) << method << " succeeded";
    });
}

void UpdatableComponent::SetReady(ServiceObject service) {
    const qor::sync::LockGuard guard(lock_);
    readyToUseInstance_.swap(service);
}

}  // namespace wd::updatable_component
