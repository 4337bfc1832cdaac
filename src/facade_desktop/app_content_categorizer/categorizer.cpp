/*
 * Answers lookups of application ratings from the databases in an updatable storage. `Construct`
 * gives the outer factory the component name and directory, which it uses for each categorizer
 * that it creates for a rating system. A categorizer joins three parts: a factory that builds a
 * service object from the stored files, a holder that gives out the current one, and a component
 * that refers to both. Each lookup asks the holder for the service object and passes the call on.
 * Failures inside leave as result codes.
 */
#include "facade_desktop/app_content_categorizer/categorizer.h"

#include "facade_desktop/app_content_categorizer/updatable_component.h"
#include "facade_desktop/common/data_storage_reader/data_storage_reader.h"
#include "qor/system/sync/snapshot.h"
#include "services/app_content_categorizer/categorizer.h"

namespace wd::app_content_categorizer_facade::deterministic {
namespace {

namespace service = services::app_content_categorizer::deterministic;
using enum qor::TraceLevel;

/// Builds a categorizer from all the databases of one rating system.
class ServiceObjectFactory final : public updatable_component::IServiceObjectFactory, private qor::ObjectRootEx {
public:
    ServiceObjectFactory(qor::IServiceLocator* locator, RatingSystem ratingSystem, qor::WString directory)
        : ObjectRootEx(locator), mask_(MaskOf(ratingSystem)), directory_(std::move(directory)) {
        QOR_TRACE(Tracer(), Enumeration)
            << "wd::app_content_categorizer_facade::deterministic::ServiceObjectFactory::ServiceObjectFactory"
            << " creating deterministic anti-phishing service factory..";
        // Made once and used for every service object that is built later.
        factory_ = service::CreateCategorizerFactory(locator);
    }

    // Reads and unpacks the files that match the mask, then has the service build a categorizer
    // from them. `damaged` is passed through to the service. A failure raises, and does not return
    // an empty object.
    updatable_component::ServiceObject CreateServiceObject(data_storage_reader::IDataStorage& storage,
                                                           service::DamagedDatabase damaged) const override {
        constexpr const char* Method =
            "wd::app_content_categorizer_facade::deterministic::ServiceObjectFactory::CreateServiceObject";
        QOR_TRACE(Tracer(), Enumeration) << Method << " reading and unpacking databases from storage..";
        data_storage_reader::Files files;
        data_storage_reader::ReadUnpackedFilesFromStorage(Locator(), &storage, directory_, mask_, files);
        // Checked here, not left to the service, whose every refusal is traced: a storage without ratings is a state
        // that lookups meet every few seconds.
        qor::Check(!files.empty(), u"the storage holds no rating database of the scheme");
        QOR_TRACE(Tracer(), Enumeration) << Method
                                         << " creating deterministic IApplicationContentCategorizer service object..";
        return qor::Fetch(*factory_, &service::IAppContentCategorizerFactory::CreateAppContentCategorizer, files,
                          damaged);
    }

private:
    static const char16_t* MaskOf(RatingSystem system) {
        // The cast drops all but the low byte, so 0x0102 and 0x02 would choose the same mask.
        // Whatever is not `Esrb` after that gets the `pegi` mask.
        const auto lowByte = static_cast<uint8_t>(system);
        return RatingSystem{lowByte} == RatingSystem::Esrb ? u"esrb????.xms" : u"pegi????.xms";
    }

    const qor::WString mask_;
    const qor::WString directory_;
    qor::objptr_t<service::IAppContentCategorizerFactory> factory_;
};

/// Answers from the databases that were committed last.
class ApplicationContentCategorizer : public qor::ObjectBase<IAppContentCategorizer> {
public:
    ApplicationContentCategorizer(qor::IServiceLocator* locator, RatingSystem ratingSystem,
                                  const ConstructParameters& parameters)
        : ObjectBase(locator) {
        SetSettings(ratingSystem, parameters);
    }

    // The service object is asked for at each call and not kept, so a lookup follows a change of
    // databases. When there is none, the code of the failure is returned and `info` is left as it
    // was.
    qor::ResultCode GetApplicationInfo(fc::GUID id, qor::Optional<AppContentInfo>* info) override {
        updatable_component::ServiceObject service;
        if (const qor::ResultCode lack = GetService(service); qor::Failed(lack)) return lack;
        return service->GetApplicationInfo(id, info);
    }

    qor::ResultCode GetReserved(std::array<uint32_t, 2>* words) override {
        updatable_component::ServiceObject service;
        if (const qor::ResultCode lack = GetService(service); qor::Failed(lack)) return lack;
        return service->GetReserved(words);
    }

private:
    /// Lookups come every few seconds for each running game, so the lack of ratings is traced when it begins or
    /// changes, and when it ends.
    qor::ResultCode GetService(updatable_component::ServiceObject& service) noexcept {
        try {
            service = holder_->GetService();
        } catch (...) {
            // The method is `noexcept` and its callers return result codes, so an exception of the
            // holder has to end here.
            return lack_.TraceCurrentExceptionToResult(Tracer(), "Application ratings cannot be read: ");
        }
        // The recovery is traced only if a failure had been noted before, not at each successful
        // lookup.
        if (lack_.End()) QOR_TRACE(Tracer(), Warning) << "Application ratings can be read again";
        return qor::result::Ok;
    }

    void SetSettings(RatingSystem ratingSystem, const ConstructParameters& parameters) {
        QOR_TRACE(Tracer(), Progress)
            << "wd::app_content_categorizer_facade::deterministic::ApplicationContentCategorizer::SetSettings";
        // Tested before any of the three parts is made.
        qor::Check(!parameters.componentName.empty(), u"no component for the ratings");
        // The order matters: the holder takes a reference to the factory, and the component takes
        // references to both.
        factory_.emplace(Locator(), ratingSystem, parameters.directory);
        holder_.emplace(Locator(), parameters.componentName, *factory_);
        component_.emplace(Locator(), *factory_, *holder_, parameters.componentName);
    }

    // Each refers to those before it.
    std::optional<ServiceObjectFactory> factory_;
    std::optional<updatable_component::ServiceObjectHolder> holder_;
    // Members are destroyed in reverse order, so the component goes first, while the holder and
    // the factory that it refers to still exist.
    std::optional<updatable_component::UpdatableComponent> component_;

    qor::LastingFailure lack_;
};

// `Construct` supplies the parameters that `CreateAppContentCategorizer` reads later. Categorizers
// that already exist are not told of new ones.
class ApplicationContentCategorizerFactory : public qor::ObjectBase<IConstruct, IAppContentCategorizerFactory> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode Construct(const ConstructParameters* parameters) override {
        return Boundary([&] {
            qor::Check(parameters);
            parameters_.Set(*parameters);
        });
    }

    qor::ResultCode CreateAppContentCategorizer(RatingSystem ratingSystem, IAppContentCategorizer** out) override {
        try {
            // `out` is tested before anything is built, and written only once the categorizer is
            // complete, so a failure leaves `*out` unchanged. `detach` passes the reference to the
            // caller, who must release it.
            qor::Check(out);
            *out = qor::CreateSimpleObject<ApplicationContentCategorizer>(Locator(), ratingSystem, *parameters_.Get())
                       .detach();
        } catch (...) {
            // While the storage cannot be opened, the product may ask again at each lookup.
            return unmade_.TraceCurrentExceptionToResult(Tracer());
        }
        // Ends a run of failures, so that the next one counts as new and is traced.
        unmade_.End();
        return qor::result::Ok;
    }

private:
    qor::sync::Snapshot<ConstructParameters> parameters_;
    qor::LastingFailure unmade_;
};

}  // namespace

qor::ResultCode GetApplicationContentCategorizerObjectFactory(qor::IServiceLocator* locator,
                                                              qor::IObjectFactory** out) {
    return qor::GetObjectFactory<ApplicationContentCategorizerFactory>(locator, out);
}

}  // namespace wd::app_content_categorizer_facade::deterministic
