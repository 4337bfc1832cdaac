#include "api/module_version_number.h"

#include "qor/serialization/describe.h"

namespace tralm::stat::dnt {

constexpr qor::SerFieldDescriptor Fields[] = {QOR_SER_FIELD(ModuleVersionNumber, major),
                                              QOR_SER_FIELD(ModuleVersionNumber, minor),
                                              QOR_SER_FIELD(ModuleVersionNumber, revision),
                                              QOR_SER_FIELD(ModuleVersionNumber, build),
                                              {}};

constinit const qor::SerObjDescriptor ModuleVersionNumber::descriptor =
    qor::DescribeRecord<ModuleVersionNumber>("ModuleVersionNumber", Fields);

}  // namespace tralm::stat::dnt
