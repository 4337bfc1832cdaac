#include "api/app_content_categorizer.h"
#include "api/module.h"
#include "fuzz/product.h"
#include "fuzz/target.h"
#include "host/storage/data_storage.h"

namespace fuzz {

/// The input is a rating database. However damaged, it hides no game of the sound one that follows it: the first
/// build takes the sound one, and an update of both is taken whole or refused whole.
void FuzzRatings(Product& product, Input input) {
    using namespace wd::app_content_categorizer_facade::deterministic;
    const std::string damaged(input.Rest());
    const auto sound = [](const char* age) {
        return std::string(
                   "<Ratings><Summary Version='1' ApplicationsCount='1' PackageVersion='1'/>"
                   "<Applications><App Id='77777777-7777-7777-7777-777777777777' Age='") +
               age + "'/></Applications></Ratings>";
    };
    auto& storage = product.host.Get<host::DataStorage>();
    storage.SetItem("esrb0001.xms", damaged);
    storage.SetItem("esrb0002.xms", sound("18"));

    const auto factory =
        product.host.locator.Create<IAppContentCategorizerFactory>(wd::class_id::ApplicationContentCategorizerFactory);
    const auto categorizer =
        qor::Fetch(*factory, &IAppContentCategorizerFactory::CreateAppContentCategorizer, RatingSystem::Esrb);
    const auto age = [&](uint8_t everyByte) {
        qor::Hash16 id;
        std::ranges::fill(id, everyByte);
        const auto info = qor::Fetch(*categorizer, &IAppContentCategorizer::GetApplicationInfo, qor::GuidFromBytes(id));
        return info ? int(info->ageRequirements) : -1;
    };
    const int before = age(0x77);
    Require(before != -1);
    age(0x11);

    const bool taken = qor::Succeeded(storage.Update({{"esrb0001.xms", damaged}, {"esrb0002.xms", sound("16")}}));
    Require(taken ? age(0x77) != -1 : age(0x77) == before);
}

}  // namespace fuzz
