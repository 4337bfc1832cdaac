#pragma once

#include "api/social_network_control/facade.h"
#include "internal/helpers/state_machine/state_machine.h"
#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::social_network_control {

/// Holds what the engine emits until the analyser takes it. Any thread.
class DataCollector : public qor::ObjectBase<sna_engine::IDataSink> {
public:
    using ObjectBase::ObjectBase;

    qor::ResultCode OnData(const qor::ByteRange* data) override;

    /// What has been emitted since the last call.
    qor::Bytes GetData();

private:
    qor::sync::CriticalSection lock_;
    qor::Bytes collected_;
};

/// The engine's work on one message of the pipeline's.
struct Analysis {
    qor::objptr_t<IHttpSessionProperties> properties;
    qor::objptr_t<sna_engine::IAnalysisSession> session;
    qor::objptr_t<DataCollector> collector;
};

/// Guards the order of an analyser's calls. Its lock is never held while the engine runs.
template <class Interface, class State, State Complete>
class HttpAnalyzer : public qor::ObjectBase<Interface> {
public:
    /// For as long as the analysis can still be completed.
    qor::ResultCode IsProcessingAllowed(bool* allowed) final {
        return this->Boundary([&] {
            qor::Check(allowed);
            const qor::sync::LockGuard guard(lock_);
            *allowed = state_.IsChangeAllowed(Complete);
        });
    }

protected:
    using Transition = typename helpers::StateMachine<State>::Transition;

    HttpAnalyzer(qor::IServiceLocator* locator, Analysis analysis, std::span<const Transition> transitions)
        : HttpAnalyzer::ObjectBase(locator),
          analysis_(std::move(analysis)),
          state_(State::WaitingForData, transitions) {
        const bool isNeeded = qor::Fetch(*analysis_.session, &sna_engine::IAnalysisSession::IsAnalysisNeeded);
        if (!isNeeded) ChangeState(State::Ignored);
    }

    void ChangeState(State next) {
        const qor::sync::LockGuard guard(lock_);
        state_.ChangeState(next);
    }

    const Analysis analysis_;

private:
    qor::sync::CriticalSection lock_;
    helpers::StateMachine<State> state_;
};

enum class RequestState { WaitingForData, Processed, Ignored };

class HttpRequestAnalyzer : public HttpAnalyzer<IHttpRequestAnalyzer, RequestState, RequestState::Processed> {
public:
    HttpRequestAnalyzer(qor::IServiceLocator* locator, Analysis analysis)
        : HttpAnalyzer(locator, std::move(analysis), Transitions) {}

    qor::ResultCode ProcessData(const qor::ByteRange* body, qor::Bytes* output) override;

private:
    using enum RequestState;
    static constexpr Transition Transitions[] = {{WaitingForData, Processed}, {WaitingForData, Ignored}};
};

enum class ResponseState { WaitingForData, ProcessingData, Finished, Ignored };

class HttpResponseAnalyzer : public HttpAnalyzer<IHttpResponseAnalyzer, ResponseState, ResponseState::Finished> {
public:
    HttpResponseAnalyzer(qor::IServiceLocator* locator, Analysis analysis)
        : HttpAnalyzer(locator, std::move(analysis), Transitions) {}

    qor::ResultCode ProcessData(const qor::ByteRange* chunk, ResponseDataResult* result) override;
    qor::ResultCode ProcessEndOfData(qor::Bytes* output) override;

private:
    using enum ResponseState;
    static constexpr Transition Transitions[] = {{WaitingForData, ProcessingData}, {WaitingForData, Finished},
                                                 {WaitingForData, Ignored},        {ProcessingData, ProcessingData},
                                                 {ProcessingData, Finished},       {ProcessingData, Ignored}};
};

}  // namespace wd::social_network_control
