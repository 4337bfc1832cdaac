#include "api/varnel/serializable.h"

#include <utility>

namespace varnel {

ResultCode cSerializable::reset() {
    if (!Root()) return qor::result::NotInitialized;
    RecordDescriptor* descriptor = nullptr;
    const ResultCode found = Root()->FindDescriptor(&descriptor, getSerId());
    if (qor::Failed(found) || !descriptor) return found;

    const uint32_t savedHeader = std::exchange(header, 0);
    descriptor->fieldHandler->ReleaseFields(this);
    const ResultCode answer = descriptor->fieldHandler->InitFields(this, 0);
    header = savedHeader;
    return answer;
}

}  // namespace varnel
