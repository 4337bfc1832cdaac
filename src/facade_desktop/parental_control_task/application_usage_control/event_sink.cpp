#include "facade_desktop/parental_control_task/application_usage_control/event_sink.h"

#include "internal/helpers/enum_tools/enum_converter.h"
#include "internal/helpers/user_info/principalid_converters.h"
#include "qor/object.h"

namespace wd::application_usage_control {
namespace {

using namespace parental_control::application_control;
using qor::datetime::DateTime;
using service::ApplicationRestriction;
using Info = UserApplicationSessionInfo;

constexpr helpers::EnumConverter<ApplicationRestriction, Restriction, 12> Restrictions{{
    {ApplicationRestriction::None, Restriction::None},
    {ApplicationRestriction::Unrestricted, Restriction::None},
    {ApplicationRestriction::Blacklisted, Restriction::BlackList},
    {ApplicationRestriction::Reserved, Restriction::None},
    {ApplicationRestriction::DailyLimit, Restriction::DailyLimit},
    {ApplicationRestriction::ScheduleLimit, Restriction::Schedule},
    {ApplicationRestriction::GracePeriod, Restriction::None},
    {ApplicationRestriction::SessionInterrupted, Restriction::None},
    {ApplicationRestriction::BreakTime, Restriction::Break},
    {ApplicationRestriction::AgeLimit, Restriction::AgeRating},
    {ApplicationRestriction::ContentCategoryBlocked, Restriction::ContentCategory},
    {ApplicationRestriction::ApplicationCategoryBlocked, Restriction::ApplicationCategory},
}};

ApplicationEventData MakeEvent(const Info& info, DateTime time) {
    return {.userId = helpers::StringToPrincipalId(info.userId), .applicationId = info.applicationId, .time = time};
}

ApplicationRestrictedEventData MakeEvent(const Info& info, DateTime time, ApplicationRestriction restriction) {
    return {MakeEvent(info, time), Restrictions.Forward(restriction)};
}

class ApplicationUsageControlEventSink : public qor::ObjectBase<IApplicationUsageControlEventsSink> {
public:
    ApplicationUsageControlEventSink(qor::IServiceLocator* locator,
                                     qor::objptr_t<time_control::IDateTimeProvider> clock)
        : ObjectBase(locator), sinks_(locator), clock_(std::move(clock)) {}

    qor::ResultCode ApplicationStartBlocked(const Info& info, const DateTime& startTime,
                                            ApplicationRestriction restriction, const fc::GUID&) override {
        return Boundary([&] {
            return Send<IApplicationStartBlockedEventSink>("Sending ApplicationStartBlocked event for appId: ",
                                                           MakeEvent(info, startTime, restriction));
        });
    }

    qor::ResultCode ApplicationSessionStarted(const Info& info, const DateTime& startTime, ApplicationRestriction,
                                              const fc::GUID&) override {
        return Boundary([&] {
            return Send<IApplicationStartedEventSink>("Sending ApplicationSessionStarted event for appId: ",
                                                      MakeEvent(info, startTime));
        });
    }

    qor::ResultCode BeforeApplicationSessionEnded(const Info& info, ApplicationRestriction restriction,
                                                  const DateTime& endTime) override {
        return Boundary([&] {
            return Send<IApplicationWarningEventSink>("Sending BeforeApplicationSessionEnded event for appId: ",
                                                      {MakeEvent(info, Now(), restriction), endTime});
        });
    }

    qor::ResultCode StartApplicationSessionEnding(const Info& info, const DateTime& endTime, const service::ProcessIds&,
                                                  ApplicationRestriction restriction) override {
        return Boundary([&] {
            return Send<IApplicationFinalWarningEventSink>("Sending StartApplicationSessionEnding event for appId: ",
                                                           {MakeEvent(info, Now(), restriction), endTime});
        });
    }

    qor::ResultCode StopApplicationSessionEnding(const Info& info, uint32_t) override {
        return Boundary([&] {
            return Send<IApplicationWarningCancelledEventSink>("Sending StopApplicationSessionEnding event for appId: ",
                                                               MakeEvent(info, Now()));
        });
    }

    qor::ResultCode ApplicationSessionEnded(const Info& info, const DateTime&, const DateTime& endTime,
                                            service::SessionEndKind, ApplicationRestriction restriction,
                                            const fc::GUID&) override {
        return Boundary([&] {
            return Send<IApplicationStoppedEventSink>("Sending ApplicationSessionEnded event for appId: ",
                                                      MakeEvent(info, endTime, restriction));
        });
    }

private:
    DateTime Now() const { return qor::Fetch(*clock_, &time_control::IDateTimeProvider::GetCurrentTime); }

    template <class Sink>
    qor::ResultCode Send(const char* announcement, const typename Sink::Event& event) const {
        QOR_TRACE(Tracer(), qor::TraceLevel::Progress)
            << announcement << event.applicationId << [&](qor::TraceStream& to) {
                   if constexpr (std::derived_from<typename Sink::Event, ApplicationRestrictedEventData>) {
                       to << ", restriction: " << event.restriction;
                   }
               };
        return sinks_.Service<Sink>()->Notify(event);
    }

    const qor::ServiceProvider<IApplicationStartBlockedEventSink, IApplicationStartedEventSink,
                               IApplicationStoppedEventSink, IApplicationWarningEventSink,
                               IApplicationFinalWarningEventSink, IApplicationWarningCancelledEventSink>
        sinks_;
    const qor::objptr_t<time_control::IDateTimeProvider> clock_;
};

}  // namespace

qor::objptr_t<IApplicationUsageControlEventsSink> CreateEventSink(
    qor::IServiceLocator* locator, qor::objptr_t<time_control::IDateTimeProvider> clock) {
    return qor::CreateSimpleObject<ApplicationUsageControlEventSink>(locator, std::move(clock));
}

}  // namespace wd::application_usage_control
