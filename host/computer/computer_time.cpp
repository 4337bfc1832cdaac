/*
 * Answers the module's requests to lock the computer and writes its session events to the
 * transcript. Each event interface gets a sink of its own from ProvideSink, which differs from the
 * others only in the function that words the event. The answer to requests is one shared atomic
 * value, which a step changes when its effect runs and Resolve reads from then on.
 */
#include "host/computer/computer_time.h"

#include "host/scenario/field.h"

namespace host {
namespace {

using namespace ComputerControl;
using namespace wd::parental_control::computer_control;

// Starts with a space so that it can follow any text directly; other controllers add nothing, and
// the sentence still ends well.
std::string Reason(ControllerType type) {
    switch (type) {
        case ControllerType::DayLimit: return " (day limit)";
        case ControllerType::Schedule: return " (schedule)";
        case ControllerType::Outage: return " (break)";
        default: return "";
    }
}

/// Of a warning or a request.
template <class Record>
std::string Deadline(const Record& record) {
    // A template because warnings and requests are separate types that share just these two field
    // names.
    return FormatTime(record.terminateTime) + Reason(record.controllerType);
}

const char* Answer(BlockResolution resolution) {
    switch (resolution) {
        case BlockResolution::BlockNow: return "at once";
        case BlockResolution::DoNotBlock: return "no";
        // Covers AsConfigured, the initial value of `resolution`.
        default: return "yes";
    }
}

}  // namespace

template <class Interface, class Describe>
void ComputerTime::ProvideSink(Describe describe) {
    // A local class, so each pair of interface and wording function has its own type, and `event`
    // its exact type in the wording.
    struct Sink final : Service<Interface> {
        Sink(ComputerTime& owner, Describe describe) : owner(owner), describe(describe) {}

        qor::ResultCode Publish(const typename Interface::Event* event) override {
            return this->Serve(
                [&] { owner.host_.transcript.Add(owner.users_.NameOf(event->userId), describe(*event)); });
        }

        ComputerTime& owner;
        const Describe describe;
    };
    const auto sink = std::make_shared<Sink>(*this, describe);
    // Keeps the sink alive as long as this feature, as the locator is handed only a reference. The
    // shared pointer remembers how to destroy a Sink although the vector knows it as a Failable.
    sinks_.push_back(sink);
    host_.locator.Provide<Interface>(*sink);
}

ComputerTime::ComputerTime(Host& host) : host_(host), users_(host.Get<Users>()) {
    host.locator.Provide<IComputerControlRequestResolver>(*this);
    ProvideSink<IUserSessionStartedEventSink>(
        [](const auto& event) { return "computer time starts" + Reason(event.reason); });
    ProvideSink<IUserSessionStoppedEventSink>(
        [](const auto& event) { return "computer time stops" + Reason(event.reason); });
    ProvideSink<IUserSessionWarningEventSink>(
        [](const auto& event) { return "warning: computer time ends at " + Deadline(event); });
    ProvideSink<IUserSessionFinalWarningEventSink>(
        [](const auto& event) { return "final warning: the computer locks at " + Deadline(event); });
    ProvideSink<IUserSessionWarningCancelledEventSink>([](const auto&) { return "the lock is called off"; });
}

qor::ResultCode ComputerTime::Resolve(BlockRequest* request) {
    return Serve([&] {
        // The line below prints the value stored in the request, not the atomic, so it shows the
        // answer really given.
        request->resolution = resolution;
        host_.transcript.Add(users_.NameOf(request->userId), "may the computer lock at " + Deadline(*request) +
                                                                 "?  ->  " + Answer(request->resolution));
    });
}

Effect ComputerTime::Read(const Field& step) {
    const Field answer = step["answerLockRequests"];
    if (!answer) return {};
    // The position in the list is cast to the enumeration, so the order of the texts must match
    // its values: "at once" is 1 and has to be BlockNow. The choice is made on reading, and takes
    // effect when the step runs.
    return
        [this, chosen = static_cast<BlockResolution>(answer.Choice({"yes", "at once", "no"}))] { resolution = chosen; };
}

}  // namespace host
