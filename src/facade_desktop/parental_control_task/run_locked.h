#pragma once

#include "qor/object.h"
#include "qor/system/sync/lock.h"

namespace wd::parental_control {

/// Runs an operation of a control under its lock, and traces the exception that passes through to the caller.
template <class Operation>
void RunLocked(const qor::ObjectRootEx& control, qor::sync::CriticalSection& lock, Operation operation) {
    try {
        const qor::sync::LockGuard guard(lock);
        operation();
    } catch (...) {
        control.CurrentExceptionToResult();
        throw;
    }
}

}  // namespace wd::parental_control
