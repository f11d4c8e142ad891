#pragma once

namespace vesk {

struct KeyLocks {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The keyboard's lock keys where the platform tells them; all off elsewhere.
KeyLocks ReadKeyLocks();

} // namespace vesk
