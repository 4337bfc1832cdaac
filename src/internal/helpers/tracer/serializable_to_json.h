#pragma once

#include "qor/interfaces.h"
#include "qor/types/string.h"

namespace wd::helpers {

/// The record of that type as the host writes it. Raises when the host cannot.
qor::String SerializableToJson(qor::IServiceLocator* locator, const void* record, uint32_t typeId);

template <class Record>
qor::String SerializableToJson(qor::IServiceLocator* locator, const Record& record) {
    return SerializableToJson(locator, &record, Record::serTypeId);
}

}  // namespace wd::helpers
