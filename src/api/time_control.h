#pragma once

#include "qor/interfaces.h"
#include "qor/system/datetime/datetime.h"

namespace wd::time_control {

/// The product's clock. Its times are in host form: the form that is saved, and sent to the product.
struct IDateTimeProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0x83471472;

    virtual qor::ResultCode GetCurrentTime(qor::datetime::DateTime* now) = 0;
};

/// Between host form and the corrected form in which decisions are made.
struct ITimeCorrector : qor::IObject {
    virtual qor::ResultCode FromHostTime(const qor::datetime::DateTime& time, qor::datetime::DateTime* corrected) = 0;
    virtual qor::ResultCode ToHostTime(const qor::datetime::DateTime& corrected, qor::datetime::DateTime* time) = 0;
};

struct ITimeCorrectorProvider : qor::IObject {
    static constexpr qor::InterfaceId iid = 0xf437f541;

    virtual qor::ResultCode GetTimeCorrector(ITimeCorrector** corrector) = 0;
};

}  // namespace wd::time_control
