#include "app/key_locks.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vesk {

KeyLocks ReadKeyLocks()
{
#ifdef _WIN32
    return {(GetKeyState(VK_CAPITAL) & 1) != 0, (GetKeyState(VK_NUMLOCK) & 1) != 0,
            (GetKeyState(VK_SCROLL) & 1) != 0};
#else
    // Qt offers no portable reading of the lock keys on X11 or Wayland: the
    // panes stay blank rather than guess.
    return {};
#endif
}

} // namespace vesk
