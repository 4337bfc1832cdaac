#include "services/application_usage_control/decision_maker.h"

#include "internal/helpers/text/identifiers.h"

namespace wd::services::application_usage_control {
namespace {

DecisionSettings MakeDecisionSettings(const ApplicationUsageControlSettings& settings) {
    return {settings.blackApplicationsList, settings.blockedAppCategories, settings.enableAgeRequirements,
            settings.ageRequirements,
            settings.enableBlockedContentCategories ? settings.blockedContentCategories : qor::Vector<uint32_t>()};
}

}  // namespace

/// The warnings go with the day's usage: only a new day makes them new.
WarningState DecisionMakerContextStorage::GetState(const ApplicationKey& key) {
    Entry* const entry = entries_.Find(key);
    if (!entry || FollowDay(entry->day) == helpers::UsageDay::Turn::NewDay) return {};
    return entry->state;
}

void DecisionMakerContextStorage::SetState(const ApplicationKey& key, WarningState state) {
    Entry* const entry = entries_.Find(key);
    helpers::UsageDay day = entry ? entry->day : helpers::UsageDay();
    FollowDay(day);
    entries_.Assign(key, {state, day});
}

helpers::UsageDay::Turn DecisionMakerContextStorage::FollowDay(helpers::UsageDay& day) const {
    return day.Follow(helpers::ToInstant(time_.GetDecisionTime()), helpers::LocalWallClock());
}

std::shared_ptr<IApplicationDecisionMaker> DecisionMakerRegistry::GetApplicationDecisionMaker(
    const ApplicationInfo& application) {
    DropExpired();
    const auto key = ApplicationKey::Of(application);
    if (const auto* live = live_.Find(key)) return live->lock();

    const auto made = std::make_shared<ApplicationDecisionMaker>(environment_, SettingsOf(application), common_,
                                                                 warnings_.GetState(key));
    live_.Assign(key, made);
    return made;
}

void DecisionMakerRegistry::SetSettings(const ApplicationUsageControlSettings& settings) {
    ApplicationMap<ControlledApplicationSettings> controlled;
    for (const auto& entry : settings.controlledApplicationsList) {
        controlled.Assign(ApplicationKey::Of(entry.applicationInfo), entry);
    }
    common_ = std::make_shared<const DecisionSettings>(MakeDecisionSettings(settings));
    controlled_ = std::move(controlled);
    warnings_.Clear();

    DropExpired();
    const ControlledApplicationSettings unlisted;
    live_.ForEach([&](const ApplicationKey& key, const auto& decisionMaker) {
        const auto* listed = controlled_.Find(key);
        decisionMaker.lock()->UpdateSettings(listed ? *listed : unlisted, common_);
    });
}

void DecisionMakerRegistry::SaveDecisionState(const ApplicationKey& key) {
    const auto* live = live_.Find(key);
    if (!live) {
        QOR_TRACE(environment_.tracer, qor::TraceLevel::Warning)
            << " no decision maker found for application with hash: " << helpers::WriteHash16(key.applicationHash);
    } else if (const auto decisionMaker = live->lock()) {
        warnings_.SetState(key, decisionMaker->GetWarningState());
    }
}

void DecisionMakerRegistry::DropExpired() {
    live_.EraseIf([](const auto& decisionMaker) { return decisionMaker.expired(); });
}

/// The categories are always those that the host reports now.
ControlledApplicationSettings DecisionMakerRegistry::SettingsOf(const ApplicationInfo& application) {
    const auto* listed = controlled_.Find(ApplicationKey::Of(application));
    auto settings = listed ? *listed : ControlledApplicationSettings{.applicationInfo = application};
    settings.applicationInfo.applicationCategoryId = application.applicationCategoryId;
    settings.applicationInfo.parentsCategoryIds = application.parentsCategoryIds;
    std::ranges::sort(settings.applicationInfo.parentsCategoryIds, {}, &fc::GUID::Bytes);
    return settings;
}

}  // namespace wd::services::application_usage_control
