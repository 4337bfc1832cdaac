#include "services/application_usage_control/decision_maker.h"

#include "internal/helpers/text/identifiers.h"

namespace wd::services::application_usage_control {
namespace {

/// Only a later day makes the warnings new: a clock that is set back has them given once.
bool IsOutdated(DateTime savedAt, DateTime now) {
    return qor::datetime::LocalDayStart(now) > qor::datetime::LocalDayStart(savedAt);
}

DecisionSettings MakeDecisionSettings(const ApplicationUsageControlSettings& settings) {
    return {settings.blackApplicationsList, settings.blockedAppCategories, settings.enableAgeRequirements,
            settings.ageRequirements,
            settings.enableBlockedContentCategories ? settings.blockedContentCategories : qor::Vector<uint32_t>()};
}

}  // namespace

WarningState DecisionMakerContextStorage::GetState(const ApplicationKey& key) {
    const DateTime now = time_.GetDecisionTime();
    const Entry* entry = entries_.Find(key);
    return entry && !IsOutdated(entry->savedAt, now) ? entry->state : WarningState();
}

void DecisionMakerContextStorage::SetState(const ApplicationKey& key, WarningState state) {
    entries_.Assign(key, {state, time_.GetDecisionTime()});
}

std::shared_ptr<IApplicationDecisionMaker> DecisionMaker::GetApplicationDecisionMaker(
    const ApplicationInfo& application) {
    DropExpired();
    const auto key = ApplicationKey::Of(application);
    if (const auto* live = live_.Find(key)) return live->lock();

    const auto made = std::make_shared<ApplicationDecisionMaker>(environment_, SettingsOf(application), common_,
                                                                 warnings_.GetState(key));
    live_.Assign(key, made);
    return made;
}

void DecisionMaker::SetSettings(const ApplicationUsageControlSettings& settings) {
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

void DecisionMaker::SaveDecisionState(const ApplicationKey& key) {
    const auto* live = live_.Find(key);
    if (!live) {
        QOR_TRACE(environment_.tracer, qor::TraceLevel::Warning)
            << " no decision maker found for application with hash: " << helpers::WriteHash16(key.applicationHash);
    } else if (const auto decisionMaker = live->lock()) {
        warnings_.SetState(key, decisionMaker->GetWarningState());
    }
}

void DecisionMaker::DropExpired() {
    live_.EraseIf([](const auto& decisionMaker) { return decisionMaker.expired(); });
}

/// The categories are always those that the host reports now.
ControlledApplicationSettings DecisionMaker::SettingsOf(const ApplicationInfo& application) {
    const auto* listed = controlled_.Find(ApplicationKey::Of(application));
    auto settings = listed ? *listed : ControlledApplicationSettings{.applicationInfo = application};
    settings.applicationInfo.applicationCategoryId = application.applicationCategoryId;
    settings.applicationInfo.parentsCategoryIds = application.parentsCategoryIds;
    std::ranges::sort(settings.applicationInfo.parentsCategoryIds, {}, &fc::GUID::Bytes);
    return settings;
}

}  // namespace wd::services::application_usage_control
