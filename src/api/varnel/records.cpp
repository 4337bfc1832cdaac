#include "api/varnel/application_records.h"
#include "api/varnel/import.h"
#include "api/varnel/task_records.h"

namespace varnel {

cVnComputerControlUserSettings::cVnComputerControlUserSettings() {
    Call<function::InitDateTime>(&timeStamp);
}

cDayTimeSpace::cDayTimeSpace() {
    cDayTimeRange2 wholeDay;
    wholeDay.to = cDayTimeRange2::Midnight;
    qor::CheckResult(periods.PushBack(wholeDay));
}

}  // namespace varnel
