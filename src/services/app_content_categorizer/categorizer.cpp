#include "services/app_content_categorizer/categorizer.h"

#include "internal/helpers/text/identifiers.h"
#include "qor/object.h"
#include "services/app_content_categorizer/database_loader.h"

namespace wd::services::app_content_categorizer::deterministic {
namespace {

class ApplicationContentCategorizer : public qor::ObjectBase<IAppContentCategorizer> {
public:
    ApplicationContentCategorizer(qor::IServiceLocator* locator, std::vector<Database> databases)
        : ObjectBase(locator), databases_(std::move(databases)) {}

    qor::ResultCode GetApplicationInfo(fc::GUID id, qor::Optional<AppContentInfo>* info) override {
        return Boundary([&] {
            qor::Check(info);
            *info = std::nullopt;
            const AppInfo* const found = Find(id.Bytes());
            if (!found) return;
            *info = AppContentInfo{found->age, found->categories};
            QOR_TRACE(Tracer(), qor::TraceLevel::Progress)
                << "Got application info: "
                << "ageRequirements=" << found->age << "; contentCategories=" << qor::AsList(found->categories)
                << " for appId: " << helpers::WriteHash16(found->id);
        });
    }

    qor::ResultCode GetReserved(std::array<uint32_t, 2>*) override { return qor::result::NotImplemented; }

private:
    const AppInfo* Find(const qor::Hash16& id) const {
        for (const Database& database : databases_) {
            const auto found = std::ranges::lower_bound(database, id, {}, &AppInfo::id);
            if (found != database.end() && found->id == id) return &*found;
        }
        return nullptr;
    }

    const std::vector<Database> databases_;
};

class ApplicationContentCategorizerFactory : public qor::ObjectBase<IAppContentCategorizerFactory> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode CreateAppContentCategorizer(const data_storage_reader::Files& files, DamagedDatabase damaged,
                                                IAppContentCategorizer** out) override {
        return Boundary([&] {
            qor::Check(!files.empty(), u"no rating database");
            qor::Check(out);
            using helpers::IXmlStorageOpener;
            const auto opener = qor::GetInterface<IXmlStorageOpener>(Locator(), IXmlStorageOpener::instance);
            QOR_TRACE(Tracer(), qor::TraceLevel::Enumeration)
                << "wd::services::app_content_categorizer::deterministic::ApplicationContentCategorizerFactory::"
                   "CreateAppContentCategorizer"
                << " creating deterministic IApplicationContentCategorizer service object..";
            auto databases = DatabaseLoader(Tracer()).LoadDatabases(*opener, files, damaged);
            *out = qor::CreateSimpleObject<ApplicationContentCategorizer>(Locator(), std::move(databases)).detach();
        });
    }
};

}  // namespace

qor::objptr_t<IAppContentCategorizerFactory> CreateCategorizerFactory(qor::IServiceLocator* locator) {
    return qor::CreateInstance<ApplicationContentCategorizerFactory>(locator);
}

}  // namespace wd::services::app_content_categorizer::deterministic
