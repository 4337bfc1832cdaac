#include "api/varnel/root.h"

#include <atomic>

namespace varnel {
namespace {

constinit std::atomic<VarnelRoot*> g_root = nullptr;

}  // namespace

VarnelRoot* Root() {
    return g_root;
}

void SetRoot(VarnelRoot* root) {
    g_root = root;
}

}  // namespace varnel
