#include "platform/windows/win32.h"

// The module keeps nothing of its own per thread, so the loader need not call it as each thread starts and ends. A
// loader may refuse: Windows does for a library with thread-local storage, which the C++ runtime linked in here has.
// Then the calls go on, and the runtime's thread-local data is cleaned up at each thread's end as before.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    return TRUE;
}
