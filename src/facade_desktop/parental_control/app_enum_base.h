/*
 * Turns a derived class's search into the public enumerator protocol. MoveNext asks FindNext for
 * an application and keeps it, and GetCurrent copies the kept one out as often as it is asked.
 * Derived constructors finish by calling Reset, which runs their Restart.
 */
#pragma once

#include <optional>

#include "facade_desktop/parental_control/application_sources.h"
#include "facade_desktop/parental_control/parental_control_task_settings_helper.h"
#include "qor/object.h"

namespace wd::parental_control {

/// Keeps the current application, and a copy of the user's settings as they were when it was made.
class ApplicationEnumeratorBase : public qor::ObjectBase<IApplicationEnumerator> {
public:
    qor::ResultCode GetCurrent(ApplicationDescription* description) final {
        if (!current_) return qor::result::InvalidState;
        return Boundary([&] {
            qor::Check(description);
            *description = *current_;
            TraceProvided(current_->applicationId);
        });
    }

    qor::ResultCode MoveNext() final {
        // Cleared before the search, so that after the end or a failed search GetCurrent answers
        // InvalidState and not the previous application.
        current_.reset();
        return Boundary([&] {
            current_ = FindNext();
            return current_ ? qor::result::Ok : qor::result::False;
        });
    }

    qor::ResultCode Reset() final {
        return Boundary([&] {
            Restart();
            // Comes after Restart, so a restart that raises leaves the current application in
            // place.
            current_.reset();
        });
    }

protected:
    ApplicationEnumeratorBase(qor::IServiceLocator* locator, const qor::String& userId, ApplicationSources sources)
        : ObjectBase(locator), sources_(std::move(sources)), user_(locator, userId, Access::Read) {}

    ApplicationSources sources_;
    UserSettingsHolder user_;

private:
    /// Nothing at the end.
    virtual std::optional<ApplicationDescription> FindNext() = 0;
    virtual void Restart() = 0;
    virtual void TraceProvided(uint64_t /*applicationId*/) {}

    std::optional<ApplicationDescription> current_;
};

}  // namespace wd::parental_control
