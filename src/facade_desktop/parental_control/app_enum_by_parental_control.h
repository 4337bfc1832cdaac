#pragma once

#include <unordered_set>

#include "facade_desktop/parental_control/app_enum_base.h"

namespace wd::parental_control {

/// The applications that have been offered already.
class IgnoredAppChecker {
public:
    void Ignore(uint64_t id) { ids_.insert(id); }
    bool IsIgnored(uint64_t id) const { return ids_.contains(id); }

private:
    std::unordered_set<uint64_t> ids_;
};

/// The applications that are stored for the user, as far as the host can still describe them.
class ApplicationEnumeratorByParentalControl : public ApplicationEnumeratorBase {
public:
    /// Of `sources` it takes only the categories, and asks the locator for the services.
    ApplicationEnumeratorByParentalControl(qor::IServiceLocator* locator, const qor::String& userId,
                                           const ApplicationSources& sources,
                                           std::shared_ptr<const IgnoredAppChecker> checker);

private:
    void Restart() final;
    std::optional<ApplicationDescription> FindNext() final;
    void TraceProvided(uint64_t applicationId) final;

    std::optional<ApplicationDescription> TryDescribe(uint64_t id);

    const std::shared_ptr<const IgnoredAppChecker> checker_;
    std::vector<uint64_t> ids_;
    size_t next_ = 0;
};

}  // namespace wd::parental_control
