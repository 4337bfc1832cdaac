#pragma once

#include "facade_desktop/parental_control/app_enum_base.h"

namespace wd::parental_control {

/// The host's applications, but for the maker's, that lie in one of the categories or are stored for the user.
class ApplicationEnumeratorByProduct : public ApplicationEnumeratorBase {
public:
    ApplicationEnumeratorByProduct(qor::IServiceLocator* locator, const qor::String& userId,
                                   const ApplicationSources& sources);

private:
    void Restart() final;
    std::optional<ApplicationDescription> FindNext() final;
    void TraceProvided(uint64_t applicationId) final;

    /// Null at the end.
    qor::objptr_t<app_ctrl::IApplication> GetNextAppNotSignedByTW();

    qor::objptr_t<app_ctrl::IHostApplicationEnumerator> walk_;
};

}  // namespace wd::parental_control
