#include "facade_desktop/helpers/http/filter.h"

#include "internal/helpers/service_locator/service_locator_socks.h"
#include "internal/helpers/tracer/tracer_socks.h"

namespace wd::helpers {

qor::String FilterTracePrefix::Next() {
    qor::String prefix(text_);
    qor::FormatInteger(prefix, ++counter_);
    return prefix;
}

FilterBase::FilterBase(qor::IServiceLocator* locator, FilterTracePrefix& prefix)
    : ObjectBase(MakeServiceLocatorSocks(locator, MakeTracerSocks(locator, prefix.Next())).get()) {
    QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "filter is created";
}

FilterBase::~FilterBase() {
    QOR_TRACE(Tracer(), qor::TraceLevel::Progress) << "filter is destroyed";
}

}  // namespace wd::helpers
