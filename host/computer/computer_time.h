#pragma once

#include "api/computer_control.h"
#include "host/desktop/users.h"

namespace host {

/// The product's side of computer control: the five sinks, which tell the transcript, and the resolver of locks.
/// Step: "answerLockRequests".
class ComputerTime : public Feature,
                     public Service<wd::parental_control::computer_control::IComputerControlRequestResolver> {
public:
    explicit ComputerTime(Host& host);

    qor::ResultCode Resolve(ComputerControl::BlockRequest* request) override;
    std::vector<std::string_view> StepKinds() const override { return {"answerLockRequests"}; }
    Effect Read(const Field& step) override;

    std::atomic<ComputerControl::BlockResolution> resolution = ComputerControl::BlockResolution::AsConfigured;

private:
    template <class Interface, class Describe>
    void ProvideSink(Describe describe);

    Host& host_;
    const Users& users_;
    std::vector<std::shared_ptr<Failable>> sinks_;
};

}  // namespace host
