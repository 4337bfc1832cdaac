/*
 * Makes an object in steps, from locator to factory provider to the factory of the class, and
 * returns the first failure unchanged.
 */
#include "qor/services.h"

namespace qor {

ResultCode CreateInstanceByClassId(IServiceLocator* locator, ClassId classId, InterfaceId id, void** out) {
    objptr_t<IObjectFactoryProvider> provider;
    if (const ResultCode answer = detail::Locate(locator, 0, provider); Failed(answer)) return answer;
    objptr_t<IObjectFactory> factory;
    if (const ResultCode answer = provider->GetObjectFactory(classId, factory.put()); Failed(answer)) return answer;
    if (!factory) return result::Unexpected;  // a success that hands out nothing
    *out = nullptr;
    const ResultCode answer = factory->CreateInstance(locator, id, out);
    // A success that leaves `*out` null becomes `Unexpected`, so callers need only test the code.
    return Failed(answer) || *out ? answer : result::Unexpected;
}

}  // namespace qor
