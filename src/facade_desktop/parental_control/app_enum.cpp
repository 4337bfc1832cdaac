/*
 * Joins two enumerators into one sequence: the applications that the host reports, then those
 * stored for the user that have not come up yet. The children wait in a queue; the front one is
 * stepped until it ends, then dropped for the next. The id of each application found goes into a
 * set shared with the second child, which skips what is in it.
 */
#include "facade_desktop/parental_control/app_enum.h"

#include <deque>

#include "facade_desktop/parental_control/app_enum_by_parental_control.h"
#include "facade_desktop/parental_control/app_enum_by_product.h"

namespace wd::parental_control {
namespace {

constexpr auto Enumeration = qor::TraceLevel::Enumeration;

class ApplicationEnumerator : public ApplicationEnumeratorBase {
public:
    ApplicationEnumerator(qor::IServiceLocator* locator, const qor::String& userId, const ApplicationSources& sources)
        : ApplicationEnumeratorBase(locator, userId, sources), userId_(userId) {
        QOR_TRACE(Tracer(), Enumeration) << "ApplicationEnumerator user: " << userId;
        // Called here and not in the base constructor, where the virtual Restart would not yet
        // reach this class.
        qor::CheckResult(Reset());
    }

private:
    using Queue = std::deque<qor::objptr_t<IApplicationEnumerator>>;

    void Restart() final {
        QOR_TRACE(Tracer(), Enumeration) << "ApplicationEnumerator::Reset";
        // A new set for each restart, as the old one would hide stored applications already given.
        // It replaces the member last, so if creating a child raises, the old queue and its set
        // stay together.
        auto offered = std::make_shared<IgnoredAppChecker>();
        queue_ = Queue{
            qor::CreateSimpleObject<ApplicationEnumeratorByProduct>(Locator(), userId_, sources_),
            qor::CreateSimpleObject<ApplicationEnumeratorByParentalControl>(Locator(), userId_, sources_, offered)};
        offered_ = std::move(offered);
    }

    std::optional<ApplicationDescription> FindNext() final {
        QOR_TRACE(Tracer(), Enumeration) << "ApplicationEnumerator::MoveNext";
        auto description = GetNextApp();
        // Ids from the second child are noted too, so an id stored twice is described once.
        if (description) offered_->Ignore(description->applicationId);
        return description;
    }

    std::optional<ApplicationDescription> GetNextApp() {
        while (!queue_.empty()) {
            const qor::ResultCode moved = qor::CheckResult(queue_.front()->MoveNext());
            if (moved == qor::result::Ok) return qor::Fetch(*queue_.front(), &IApplicationEnumerator::GetCurrent);
            queue_.pop_front();
            QOR_TRACE(Tracer(), Enumeration)
                << "ApplicationEnumerator::GetNextApp SwitchToNextEnumerator: " << !queue_.empty();
        }
        return std::nullopt;
    }

    const qor::String userId_;
    Queue queue_;
    std::shared_ptr<IgnoredAppChecker> offered_;
};

}  // namespace

qor::objptr_t<IApplicationEnumerator> MakeApplicationEnumerator(qor::IServiceLocator* locator,
                                                                const qor::String& userId,
                                                                const ApplicationSources& sources) {
    return qor::CreateSimpleObject<ApplicationEnumerator>(locator, userId, sources);
}

}  // namespace wd::parental_control
