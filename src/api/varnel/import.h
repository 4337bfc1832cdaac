#pragma once

#include <atomic>

#include "api/varnel/root.h"

namespace varnel {

/// Calls one of the framework's functions, which is imported at its first use.
template <class Function, class... Args>
ResultCode Call(Args... args) {
    static constinit std::atomic<void*> cache = nullptr;
    void* imported = cache;
    if (!imported) {
        VarnelRoot* const root = Root();
        if (!root) return qor::result::NotInitialized;
        const ResultCode answer = root->ImportFunction(&imported, Function::kind, Function::id, 0);
        if (qor::Failed(answer)) return answer;
        if (!imported) return qor::result::MethodNotFound;
        cache = imported;
    }
    return reinterpret_cast<typename Function::Signature*>(imported)(args...);
}

}  // namespace varnel
