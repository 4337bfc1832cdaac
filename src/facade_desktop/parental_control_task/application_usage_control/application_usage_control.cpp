#include "facade_desktop/parental_control_task/application_usage_control/application_usage_control.h"

#include "facade_desktop/parental_control_task/application_usage_control/dependencies.h"
#include "facade_desktop/parental_control_task/application_usage_control/event_sink.h"
#include "internal/helpers/enum_tools/enum_converter.h"
#include "internal/helpers/text/identifiers.h"
#include "qor/rtl/scope_exit.h"

namespace wd::parental_control::application_usage_control {
namespace {

using namespace app_content_categorizer_facade::deterministic;
using application_control::IAppAdditionalTimeUsedGetter;
using Manager = facade::IApplicationUsageControlManager;
using enum qor::TraceLevel;

auto PrintContext(const UserContexts& contexts) {
    return [&contexts](qor::TraceStream& stream) {
        stream << "userContexts: {\n";
        for (const auto& user : contexts) {
            stream << " { userId: " << user.userId << " } "
                   << " { currentDayStartTime: " << user.currentDayStartTime.Ticks() << " } "
                   << " { controlledApplicationContexts:\n";
            for (const auto& application : user.controlledApplicationContexts) {
                stream << " { "
                       << " { applicationHash: " << helpers::WriteHash16(application.applicationHash) << " } "
                       << " { dayUsedTimeInSeconds: " << application.dayUsedTimeInSeconds << " } "
                       << " { outageStartTime: " << application.outageStartTime.Ticks() << " } "
                       << " } \n";
            }
            stream << " }\n";
        }
        stream << " }";
    };
}

bool CategorizerNeeded(const facade::UserApplicationUsageSettings& user) {
    return user.enableAgeRequirements ||
           (user.enableBlockedContentCategories && !user.blockedContentCategories.empty());
}

std::optional<uint32_t> NeededRatings(const ApplicationUsageSettings& settings, uint32_t ratingSystem) {
    if (std::ranges::none_of(settings.users, CategorizerNeeded)) return std::nullopt;
    return ratingSystem;
}

qor::objptr_t<IAppContentCategorizer> MakeCategorizer(qor::IServiceLocator* locator, RatingSystem ratingSystem) {
    const auto factory = qor::GetInterface<IAppContentCategorizerFactory>(locator);
    return qor::Fetch(*factory, &IAppContentCategorizerFactory::CreateAppContentCategorizer, ratingSystem);
}

/// Stands in for the categorizer while it cannot be made, as when the rating storage cannot be opened: a game is
/// unrated until a lookup manages to make it, and from then on the categorizer answers.
class AwaitedContentCategorizer : public qor::ObjectBase<IAppContentCategorizer> {
public:
    AwaitedContentCategorizer(qor::IServiceLocator* locator, RatingSystem ratingSystem)
        : ObjectBase(locator), ratingSystem_(ratingSystem) {}

    qor::ResultCode GetApplicationInfo(fc::GUID id, qor::Optional<AppContentInfo>* info) override {
        return Boundary([&] {
            qor::Check(info);
            const auto categorizer = TryCategorizer();
            if (categorizer) return categorizer->GetApplicationInfo(id, info);
            *info = std::nullopt;
            return qor::result::Ok;
        });
    }

    qor::ResultCode GetReserved(std::array<uint32_t, 2>* words) override {
        return Boundary([&] {
            qor::Check(words);
            const auto categorizer = TryCategorizer();
            if (categorizer) return categorizer->GetReserved(words);
            *words = {};
            return qor::result::Ok;
        });
    }

private:
    qor::objptr_t<IAppContentCategorizer> TryCategorizer() {
        const qor::sync::LockGuard guard(lock_);
        if (categorizer_) return categorizer_;
        // A retry that fails again is not traced here: the factory has said why, and lookups come every few seconds.
        qor::Boundary(nullptr, [&] { categorizer_ = MakeCategorizer(Locator(), ratingSystem_); });
        if (categorizer_) {
            QOR_TRACE(Tracer(), Warning) << "Application ratings are available, games are rated again";
        }
        return categorizer_;
    }

    const RatingSystem ratingSystem_;

    qor::sync::CriticalSection lock_;
    qor::objptr_t<IAppContentCategorizer> categorizer_;
};

/// Ratings narrow application control, and their absence must not switch it off: without them games are unrated.
qor::objptr_t<IAppContentCategorizer> CreateContentCategorizer(const qor::ObjectRootEx& services,
                                                               std::optional<uint32_t> ratingSystem) {
    if (!ratingSystem) return qor::CreateSimpleObject<AppContentCategorizerDummy>();
    static constexpr helpers::EnumConverter<uint32_t, RatingSystem, 2> RatingSystems{
        {{1, RatingSystem::Esrb}, {2, RatingSystem::Pegi}}};
    const RatingSystem converted = RatingSystems.Forward(*ratingSystem);

    qor::objptr_t<IAppContentCategorizer> categorizer;
    const qor::ResultCode answer =
        qor::Boundary(nullptr, [&] { categorizer = MakeCategorizer(services.Locator(), converted); });
    if (categorizer) return categorizer;
    QOR_TRACE(services.Tracer(), Warning)
        << "Application ratings are unavailable (" << qor::Formatted(answer, qor::Hex32)
        << "), games are unrated until they can be read";
    return qor::CreateSimpleObject<AwaitedContentCategorizer>(services.Locator(), converted);
}

/// The context with which control begins late for the users of `settings`.
UserContexts BeginningLate(UserContexts contexts, const ApplicationUsageSettings& settings) {
    using services::application_usage_control::UserContext;
    for (const facade::UserApplicationUsageSettings& user : settings.users) {
        const auto found = std::ranges::find(contexts, user.userId, &UserContext::userId);
        (found != contexts.end() ? *found : contexts.emplace_back(UserContext{.userId = user.userId})).beginsLate =
            true;
    }
    return contexts;
}

/// The settings with which a facade that runs begins late for those of their users whom it does not serve yet.
ApplicationUsageSettings BeginningLate(ApplicationUsageSettings settings) {
    for (facade::UserApplicationUsageSettings& user : settings.users) user.beginsLate = true;
    return settings;
}

qor::objptr_t<IAppAdditionalTimeUsedGetter> GetAdditionalTimeUsedGetter(const qor::ObjectRootEx& services) {
    if (auto getter = qor::TryGetInterface<IAppAdditionalTimeUsedGetter>(services.Locator())) return getter;
    QOR_TRACE(services.Tracer(), Progress) << "IAppAdditionalTimeUsedGetter is unavailable, creating dummy object";
    return qor::CreateSimpleObject<application_control::AppAdditionalTimeUsedGetterDummy>();
}

}  // namespace

ApplicationUsageControl::~ApplicationUsageControl() {
    if (control_) control_->Stop();
}

void ApplicationUsageControl::Start(const ApplicationUsageSettings& settings, const UserContexts& context,
                                    uint32_t ratingSystem) {
    const qor::sync::LockGuard guard(lock_);
    QOR_TRACE(Tracer(), Progress) << " Context loaded at Start: " << PrintContext(context);
    KeepContext(context);
    if (!settings.users.empty()) CreateControl(settings, NeededRatings(settings, ratingSystem));
}

void ApplicationUsageControl::SetSettings(const ApplicationUsageSettings& settings, uint32_t ratingSystem) {
    const qor::sync::LockGuard guard(lock_);
    const Ratings ratings = NeededRatings(settings, ratingSystem);
    if (settings.users.empty()) {
        ReleaseControl();
        beginsLate_ = false;  // nobody's control was due
    } else if (!control_) {
        Start(settings, KeptContext(), ratingSystem);
    } else if (ratings == ratingsInUse_) {
        qor::CheckResult(qor::query_interface_cast<Manager>(control_)->SetSettings(beginsLate_ ? BeginningLate(settings)
                                                                                               : settings));
        beginsLate_ = false;
    } else {
        ReleaseControl();
        CreateControl(settings, ratings);
    }
}

void ApplicationUsageControl::CheckActivity() {
    const qor::sync::LockGuard guard(lock_);
    if (control_) qor::CheckResult(control_->CheckActivity());
}

void ApplicationUsageControl::BeginLate() {
    const qor::sync::LockGuard guard(lock_);
    beginsLate_ = true;
}

UserContexts ApplicationUsageControl::GetContext() const {
    const qor::sync::LockGuard guard(lock_);
    return control_ ? qor::Fetch(*qor::query_interface_cast<Manager>(control_), &Manager::GetContext) : KeptContext();
}

UserContexts ApplicationUsageControl::Stop() {
    const qor::sync::LockGuard guard(lock_);
    ReleaseControl();
    const UserContexts context = KeptContext();
    QOR_TRACE(Tracer(), Progress) << " Context saved at Stop: " << PrintContext(context);
    return context;
}

void ApplicationUsageControl::CreateControl(const ApplicationUsageSettings& settings, Ratings ratings) {
    using app_ctrl::IProcessCategorizer;
    using time_control::ITimeCorrectorProvider;

    // However it fails, the processes that the next attempt finds may have started under control.
    qor::ScopeExit late([&] { beginsLate_ = true; });
    const auto factory = qor::GetInterface<facade::IApplicationUsageControlFactory>(Locator());
    facade::ApplicationUsageControlDependencies needs;
    needs.dateTimeProvider = qor::GetInterface<time_control::IDateTimeProvider>(Locator());
    const auto correctors = qor::GetInterface<ITimeCorrectorProvider>(Locator());
    needs.eventsSink = facade::CreateEventSink(Locator(), needs.dateTimeProvider);
    needs.timeService = qor::Fetch(*correctors, &ITimeCorrectorProvider::GetTimeCorrector);
    needs.processCategorizer = qor::GetInterface<IProcessCategorizer>(Locator(), IProcessCategorizer::instance);
    needs.executableHasher = qor::GetInterface<app_ctrl::IFileHashProvider>(Locator());
    needs.reserved = qor::GetInterface<app_ctrl::IReservedComponent>(Locator());
    needs.blockRequestResolver =
        qor::CreateSimpleObject<facade::ApplicationBlockRequestResolver>(Locator(), blockRequestContext_);
    needs.contentCategorizer = CreateContentCategorizer(*this, ratings);
    needs.eventsSenderStateChecker = qor::CreateSimpleObject<facade::ostrin::EventsSenderStateChecker>();
    needs.additionalTimeUsedGetter = GetAdditionalTimeUsedGetter(*this);

    control_ = qor::Fetch(*factory, &facade::IApplicationUsageControlFactory::CreateApplicationUsageControl, settings,
                          needs, beginsLate_ ? BeginningLate(KeptContext(), settings) : KeptContext());
    ratingsInUse_ = ratings;
    beginsLate_ = false;
    late.Dismiss();
}

/// A facade whose `Stop` fails has traced that, and hears of no process any more: keeping it would end all control.
void ApplicationUsageControl::ReleaseControl() {
    if (!control_) return;
    KeepContext(GetContext());
    std::exchange(control_, nullptr)->Stop();
}

void ApplicationUsageControl::KeepContext(UserContexts context) {
    context_ = std::move(context);
    keptTimes_.Keep(ReadClock());
}

/// The kept context, as the correction in force now reads it.
UserContexts ApplicationUsageControl::KeptContext() const {
    const auto now = ReadClock();
    UserContexts context;
    context.reserve(context_.size());
    for (const auto& user : context_) context.push_back(helpers::ReadUnder(keptTimes_, user, now));
    return context;
}

std::optional<helpers::KeptHostTimes::Reading> ApplicationUsageControl::ReadClock() const {
    std::optional<helpers::KeptHostTimes::Reading> reading;
    qor::Boundary(nullptr, [&] {
        const auto clock = qor::GetInterface<time_control::IDateTimeProvider>(Locator());
        const auto correctors = qor::GetInterface<time_control::ITimeCorrectorProvider>(Locator());
        const auto corrector = qor::Fetch(*correctors, &time_control::ITimeCorrectorProvider::GetTimeCorrector);
        reading = helpers::KeptHostTimes::ReadNow(*clock, *corrector);
    });
    return reading;
}

}  // namespace wd::parental_control::application_usage_control
