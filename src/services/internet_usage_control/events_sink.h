#pragma once

#include "api/internet_usage_control.h"
#include "qor/trace.h"

namespace wd::services::internet_usage_control {

/// Passes the four events on to a sink that may be missing, or may fail. Serves the facade as well.
template <class Sink>
class BasicEventsSink {
public:
    /// `name` is what the traces call it.
    BasicEventsSink(const char* name, Sink* sink, qor::ITracer* tracer) : name_(name), sink_(sink), tracer_(tracer) {
        if (sink_) return;
        QOR_TRACE(tracer_, qor::TraceLevel::Warning) << name_ << "::EventsSink"
                                                     << "events sink is zero";
    }

    void InternetSessionStarted(auto... args) const {
        Report("InternetSessionStarted", &Sink::InternetSessionStarted, args...);
    }

    void BeforeInternetSessionEnded(auto... args) const {
        Report("BeforeInternetSessionEnded", &Sink::BeforeInternetSessionEnded, args...);
    }

    void InternetSessionEnded(auto... args) const {
        Report("InternetSessionEnded", &Sink::InternetSessionEnded, args...);
    }

    void InternetSessionBlocked(auto... args) const {
        Report("InternetSessionBlocked", &Sink::InternetSessionBlocked, args...);
    }

private:
    void Report(const char* event, auto operation, auto... args) const {
        if (!sink_) return;
        const qor::ResultCode answer = (*sink_.*operation)(args...);
        if (qor::Succeeded(answer)) return;
        QOR_TRACE(tracer_, qor::TraceLevel::Error) << name_ << "::" << event << event << "() failed: " << answer;
    }

    const char* const name_;
    const qor::objptr_t<Sink> sink_;
    const qor::objptr_t<qor::ITracer> tracer_;
};

using EventsSink = BasicEventsSink<IInternetUsageControlEventsSink>;

}  // namespace wd::services::internet_usage_control
