/*
 * Implements the object through which callers reach the application settings. Construct gathers
 * the categories and host services into one set of sources, and each user's settings manager is
 * created with a copy of that set. The rating system does not depend on the sources: it is read
 * from and written to the task settings directly, through a holder that lives for one call.
 */
#include "facade_desktop/parental_control/app_settings_facade.h"

#include "api/process_events.h"
#include "facade_desktop/parental_control/user_app_settings_manager.h"
#include "internal/helpers/enum_tools/enum_converter.h"
#include "internal/helpers/varnel/g_root_initializer.h"
#include "platform/region.h"

namespace wd::parental_control {
namespace {

using namespace app_ctrl;

// Pairs each rating system with the number kept in the settings: Forward turns Pegi into 2 for
// saving, and Backward turns a stored 2 into Pegi.
constexpr helpers::EnumConverter<RatingSystem, uint32_t, 3> StoredRatingSystems{
    {{RatingSystem::NotSet, 0}, {RatingSystem::Esrb, 1}, {RatingSystem::Pegi, 2}}};

// "US" and "CA" give Esrb. Other countries give Pegi, and so does a failed country lookup.
RatingSystem GetRatingSystemByRegion() {
    std::string country;
    const bool isKnown = platform::GetUserCountryIso2Name(country) == platform::error::None;
    return isKnown && (country == "US" || country == "CA") ? RatingSystem::Esrb : RatingSystem::Pegi;
}

class Facade : public qor::ObjectBase<IFacadeConstruct, IApplicationSettings> {
public:
    explicit Facade(qor::IServiceLocator* locator) : ObjectBase(locator) { helpers::g_root_initializer(locator); }

    qor::ResultCode Construct(void* host) override {
        return Boundary([&] {
            qor::Check(host);
            // Held until all the sources are set, so Sources cannot copy a half-filled set.
            qor::sync::LockGuard guard(sourcesLock_);
            sources_.categories =
                std::make_shared<CategoryIds>(ApplicationCategoryIds.begin(), ApplicationCategoryIds.end());
            sources_.categorizer =
                qor::GetInterface<IApplicationCategorizer>(Locator(), IApplicationCategorizer::instance);
            sources_.provider = qor::GetInterface<IApplicationProvider>(Locator());
            sources_.hashes = qor::GetInterface<IFileHashProvider>(Locator());
        });
    }

    // The manager works on its own copy of the sources, so a later Construct does not change it.
    // `detach` gives the reference to the caller, who has to release it.
    qor::ResultCode CreateUserApplicationSettings(const qor::String& userId, IUserApplicationSettings** out) override {
        return Boundary([&] {
            qor::Check(out);
            *out = qor::CreateSimpleObject<UserApplicationSettingsManager>(Locator(), userId, Sources()).detach();
        });
    }

    qor::ResultCode GetRatingSystem(RatingSystem* system) override {
        return Boundary([&] {
            qor::Check(system);
            const TaskSettingsHolder settings(Locator(), Access::Read);
            *system = StoredRatingSystems.Backward(settings.ApplicationControl().ratingSystem);
        });
    }

    qor::ResultCode SetRatingSystem(RatingSystem system) override {
        return Boundary([&] {
            // Edit access holds the global edit lock from the load to the end of this scope, and
            // Save refuses to run without it.
            TaskSettingsHolder settings(Locator(), Access::Edit);
            settings.ApplicationControl().ratingSystem = StoredRatingSystems.Forward(system);
            settings.Save();
        });
    }

    qor::ResultCode SetRatingSystemByRegion() override {
        // SetRatingSystem answers with a code instead of raising, so the code is returned to reach
        // the caller.
        return Boundary([&] { return SetRatingSystem(GetRatingSystemByRegion()); });
    }

private:
    // Returns by value, so the lock is needed only while copying and not while the sources are
    // used.
    ApplicationSources Sources() const {
        qor::sync::LockGuard guard(sourcesLock_);
        return sources_;
    }

    mutable qor::sync::CriticalSection sourcesLock_;
    ApplicationSources sources_;
};

}  // namespace

qor::ResultCode GetFacadeObjectFactory(qor::IServiceLocator* locator, qor::IObjectFactory** out) {
    return qor::GetObjectFactory<Facade>(locator, out);
}

}  // namespace wd::parental_control
