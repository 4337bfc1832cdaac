#include "facade_desktop/parental_control_task/web_site_control/web_activity_event_sinks.h"

#include "api/event_publisher.h"
#include "internal/helpers/text/identifiers.h"
#include "qor/object.h"

namespace wd::parental_control::web_activity {
namespace {

qor::TraceStream& operator<<(qor::TraceStream& stream, const WebActivityEvent& event) {
    return stream << "activityId=" << event.activityId << "; url=" << event.url
                  << "; resourceTitle=" << event.resourceTitle << "; whiteListed=" << event.whiteListed
                  << "; allowedContentCategories=" << qor::AsList(event.allowedContentCategories)
                  << "; deniedContentCategories=" << qor::AsList(event.deniedContentCategories)
                  << "; strictDeniedContentCategories=" << qor::AsList(event.strictDeniedContentCategories);
}

qor::TraceStream& operator<<(qor::TraceStream& stream, const StopWebActivityEvent& event) {
    return stream << "activityId=" << event.activityId;
}

template <class ISink, class Event>
class PublishingEventSink : public qor::ObjectBase<ISink> {
public:
    explicit PublishingEventSink(qor::IServiceLocator* locator)
        : qor::ObjectBase<ISink>(locator), publisher_(qor::GetInterface<IWebActivityEventSink>(locator)) {}

    qor::ResultCode Publish(const Event* event) override {
        QOR_TRACE(this->Tracer(), qor::TraceLevel::Progress) << *event;
        return publisher_->Publish({}, TypedEvent::Of(*event));
    }

private:
    const qor::objptr_t<IWebActivityEventSink> publisher_;
};

using StartWebActivityEventSink = PublishingEventSink<IStartWebActivityEventSink, WebActivityEvent>;
using StopWebActivityEventSink = PublishingEventSink<IStopWebActivityEventSink, StopWebActivityEvent>;

}  // namespace

EventSinks CreateEventSinks(qor::IServiceLocator* locator) {
    return {.start = qor::CreateSimpleObject<StartWebActivityEventSink>(locator),
            .stop = qor::CreateSimpleObject<StopWebActivityEventSink>(locator),
            .restriction = qor::GetInterface<IRestrictionIgnoringEventSink>(locator)};
}

}  // namespace wd::parental_control::web_activity
