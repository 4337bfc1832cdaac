#include "api/app_content_categorizer.h"
#include "api/module.h"
#include "fuzz/product.h"
#include "fuzz/target.h"
#include "host/storage/data_storage.h"

namespace fuzz {

/// The input is a rating database. However damaged, it hides no game of the sound one that follows it: either both
/// are taken, or the lookup fails, as one does while no ratings can be had.
void FuzzRatings(Product& product, Input input) {
    using namespace wd::app_content_categorizer_facade::deterministic;
    auto& storage = product.host.Get<host::DataStorage>();
    storage.SetItem("esrb0001.xms", std::string(input.Rest()));
    storage.SetItem("esrb0002.xms",
                    "<Ratings><Summary Version='1' ApplicationsCount='1' PackageVersion='1'/>"
                    "<Applications><App Id='77777777-7777-7777-7777-777777777777' Age='18'/>"
                    "</Applications></Ratings>");

    const auto factory =
        product.host.locator.Create<IAppContentCategorizerFactory>(wd::class_id::ApplicationContentCategorizerFactory);
    const auto categorizer =
        qor::Fetch(*factory, &IAppContentCategorizerFactory::CreateAppContentCategorizer, RatingSystem::Esrb);
    const auto isRatedOrRefused = [&](uint8_t everyByte) {
        qor::Hash16 id;
        std::ranges::fill(id, everyByte);
        qor::Optional<AppContentInfo> info;
        return qor::Failed(categorizer->GetApplicationInfo(qor::GuidFromBytes(id), &info)) || info;
    };
    Require(isRatedOrRefused(0x77));
    isRatedOrRefused(0x11);
}

}  // namespace fuzz
