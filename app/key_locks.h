#pragma once
#include <optional>

namespace vesk {

struct KeyLocks {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The keyboard's lock keys where the platform tells them (Windows, and X11
// through XKB); none elsewhere (Wayland, no display), where the panes take
// no room rather than stand blank.
std::optional<KeyLocks> ReadKeyLocks();

} // namespace vesk
