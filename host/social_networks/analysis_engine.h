#pragma once

#include "api/social_network_control/analysis_engine.h"
#include "host/core/service.h"

namespace host {

/// Understands bodies of the type `ContentType`, in which each line is an event with its properties:
///
///     post|network=facebook|page=im|me=mia|to0=amy|to0.name=Amy Pond|subject=Hi|body=See you
///
/// The events are `list`, `view` and `post`. The other properties are `direction` (`in` or `out`), `chain`, and the
/// people `from`, `owner` and `to0`, `to1`, ..., each with its `.nickname`, `.name`, `.url` and `.email`.
///
/// Every byte is emitted again, except the values that the module has set. A line waits until it is complete. A body
/// that begins with `<` is markup, and is let go at once.
class AnalysisEngine : public Service<wd::sna_engine::IAnalysisEngine> {
public:
    static constexpr std::string_view ContentType = "text/x-social-events";

    qor::ResultCode CreateRequestAnalysis(const wd::social_network_control::HttpRequestDescription& request,
                                          wd::sna_engine::IAnalysisContext** context) override;
    qor::ResultCode CreateResponseAnalysis(const wd::social_network_control::HttpResponseDescription& response,
                                           wd::sna_engine::IAnalysisContext** context) override;
};

}  // namespace host
