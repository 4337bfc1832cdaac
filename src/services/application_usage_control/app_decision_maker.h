#pragma once

#include <optional>

#include "services/application_usage_control/environment.h"
#include "services/schedule/evaluation.h"

namespace wd::services::application_usage_control {

struct WarningState {
    bool warned = false;
    bool ending = false;  ///< The final warning is out.
};

enum class WarningAction : uint32_t { None, Warn, StartEnding, StopEnding };

struct Decision {
    bool allowed = true;

    /// What refuses, or what `action` warns of.
    ApplicationRestriction restriction = ApplicationRestriction::Unrestricted;
    WarningAction action = WarningAction::None;
    DateTime endTime;  ///< Set only when the time restriction has decided.
};

/// Judges one application of one user. Times are in corrected form.
struct IApplicationDecisionMaker {
    /// The periodic check: gives each warning once, and sets `breakStart` to now when a break is due. `usedSinceBreak`
    /// is the use since the session began, or since its last pause that was as long as a break.
    virtual Decision CheckAndWarn(Duration usedToday, Duration usedSinceBreak, DateTime& breakStart) = 0;

    /// The same question, asked without changing anything: it gives no action, and begins no break.
    virtual Decision Judge(Duration usedToday, Duration usedSinceBreak, DateTime breakStart) const = 0;

    /// The length of the break that is due today; zero when today has none.
    virtual Duration BreakDuration() const = 0;

    /// Whether the start and the end of a session are reported.
    virtual bool ShouldSendEvents() const = 0;
    virtual bool IsAskToBlock() const = 0;
    virtual WarningState GetWarningState() const = 0;
    virtual ~IApplicationDecisionMaker() = default;
};

/// The settings that hold for all of a user's applications.
struct DecisionSettings {
    qor::Vector<BlackApplicationSettings> blackApplicationsList;
    CategoryIds blockedAppCategories;
    bool enableAgeRequirements = false;
    uint8_t ageRequirements = 0;
    qor::Vector<uint32_t> blockedContentCategories;  ///< Empty when that check is off.
};

class ApplicationDecisionMaker final : public IApplicationDecisionMaker {
public:
    ApplicationDecisionMaker(const Environment& environment, ControlledApplicationSettings settings,
                             std::shared_ptr<const DecisionSettings> common, WarningState state);

    Decision CheckAndWarn(Duration usedToday, Duration usedSinceBreak, DateTime& breakStart) override;
    Decision Judge(Duration usedToday, Duration usedSinceBreak, DateTime breakStart) const override;
    Duration BreakDuration() const override;
    bool ShouldSendEvents() const override;
    bool IsAskToBlock() const override;
    WarningState GetWarningState() const override { return state_; }

    /// The application, its `askToBlock` and the warning state stay.
    void UpdateSettings(const ControlledApplicationSettings& settings, std::shared_ptr<const DecisionSettings> common);

private:
    const BlackApplicationSettings* FindInBlackList() const;
    std::optional<ApplicationRestriction> FindProhibition() const;
    std::optional<ApplicationRestriction> CheckGameRating() const;
    TimeEvaluation EvaluateTime(DateTime now, const TimeUsage& usage) const;
    WarningAction AdvanceWarnings(Duration remaining);

    const Environment& environment_;
    ControlledApplicationSettings settings_;
    std::shared_ptr<const DecisionSettings> common_;
    const BlackApplicationSettings* blackListEntry_;  // in `common_`, or null
    WarningState state_;
};

/// For an application that the product has freed.
class DummyApplicationDecisionMaker final : public IApplicationDecisionMaker {
public:
    explicit DummyApplicationDecisionMaker(bool shouldSendEvents) : shouldSendEvents_(shouldSendEvents) {}

    Decision CheckAndWarn(Duration, Duration, DateTime&) override { return {}; }
    Decision Judge(Duration, Duration, DateTime) const override { return {}; }
    Duration BreakDuration() const override { return {}; }
    bool ShouldSendEvents() const override { return shouldSendEvents_; }
    bool IsAskToBlock() const override { return false; }
    WarningState GetWarningState() const override { return {}; }

private:
    const bool shouldSendEvents_;
};

}  // namespace wd::services::application_usage_control
