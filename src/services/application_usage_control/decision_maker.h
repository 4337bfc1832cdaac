#pragma once

#include "internal/helpers/time_control/usage_day.h"
#include "services/application_usage_control/app_decision_maker.h"
#include "services/application_usage_control/application_map.h"

namespace wd::services::application_usage_control {

/// Remembers, until the day ends, which warnings each application has had.
class DecisionMakerContextStorage {
public:
    explicit DecisionMakerContextStorage(const parental_control::ITimeControlWrapper& time) : time_(time) {}

    WarningState GetState(const ApplicationKey& key);
    void SetState(const ApplicationKey& key, WarningState state);
    void Clear() { entries_.Clear(); }

private:
    struct Entry {
        WarningState state;
        helpers::UsageDay day;
    };

    helpers::UsageDay::Turn FollowDay(helpers::UsageDay& day) const;

    const parental_control::ITimeControlWrapper& time_;
    ApplicationMap<Entry> entries_;
};

/// The registry of a user's decision makers: one for each application, for as long as somebody holds it.
class DecisionMakerRegistry {
public:
    explicit DecisionMakerRegistry(const Environment& environment)
        : environment_(environment), warnings_(environment.time) {}

    /// An application that the settings do not list has no time restriction.
    std::shared_ptr<IApplicationDecisionMaker> GetApplicationDecisionMaker(const ApplicationInfo& application);

    /// Reaches the live decision makers too. The kept warning states are dropped.
    void SetSettings(const ApplicationUsageControlSettings& settings);

    /// Keeps the warning state for the application's next session.
    void SaveDecisionState(const ApplicationKey& key);

private:
    void DropExpired();
    ControlledApplicationSettings SettingsOf(const ApplicationInfo& application);

    const Environment& environment_;
    ApplicationMap<std::weak_ptr<ApplicationDecisionMaker>> live_;
    ApplicationMap<ControlledApplicationSettings> controlled_;
    std::shared_ptr<const DecisionSettings> common_ = std::make_shared<DecisionSettings>();
    DecisionMakerContextStorage warnings_;
};

}  // namespace wd::services::application_usage_control
