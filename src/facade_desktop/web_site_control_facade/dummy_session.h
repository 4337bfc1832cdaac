#pragma once

#include "api/web_site_control/facade.h"
#include "qor/object.h"

namespace wd::web_site_control {

inline FacadeVerdict FinalAllowance() {
    return {RecommendedAction::Allow, VerdictReason::NoReason, {}, true, false};
}

/// For a response that is not judged.
class DummySession : public qor::ObjectBase<IWebSiteControlFacadeSession> {
public:
    explicit DummySession(qor::IServiceLocator* locator) : ObjectBase(locator) {
        QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "Dummy::WebSiteControlFacadeSession is created";
    }

    qor::ResultCode ProcessData(const qor::ByteRange*) override { return qor::result::Ok; }
    qor::ResultCode EndOfData() override { return qor::result::Ok; }

    qor::ResultCode GetVerdict(FacadeVerdict* verdict) override {
        return Boundary([&] {
            qor::Check(verdict);
            *verdict = FinalAllowance();
            QOR_TRACE(Tracer(), qor::TraceLevel::Progress)
                << "Dummy::WebSiteControlFacadeSession returns allowing verdict";
        });
    }
};

}  // namespace wd::web_site_control
