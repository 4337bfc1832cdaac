#pragma once

#include "api/web_site_control/categorizer.h"
#include "internal/helpers/web_categories/category_ids.h"
#include "qor/services.h"

namespace wd::services::web_site_control {

/// The host's categoriser at work on one page. A failure of the host's raises.
class CategorizationSession {
public:
    explicit CategorizationSession(categorizer::ISession2* session) : session_(session) {}

    bool NeedsMoreData() const { return needMoreData_; }
    void ProcessData(const qor::ByteRange* data) { qor::CheckResult(session_->ProcessData(data, &needMoreData_)); }
    void EndOfData() { qor::CheckResult(session_->EndOfData()); }

    /// With normalised ids.
    CategorizationResult GetResult() const {
        CategorizationResult result = qor::Fetch(*session_, &categorizer::ISession2::GetResult);
        result.isCategorized = true;
        NormalizeCategorizationEntries(result.categories);
        NormalizeCategorizationEntries(result.heuristicCategories);
        return result;
    }

private:
    qor::objptr_t<categorizer::ISession2> session_;
    bool needMoreData_ = true;
};

}  // namespace wd::services::web_site_control
