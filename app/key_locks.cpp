/*
 * Reads the state of the three lock keys by the means the build was made for: the Win32 key state,
 * XKB indicators, or nothing. Each call asks afresh and keeps no state.
 */
#include "app/key_locks.h"

#ifdef _WIN32
#include <windows.h>
#elif defined(VESK_HAVE_XKB)
#include <QGuiApplication>
#include <X11/XKBlib.h>
#endif

namespace vesk {
namespace {

#if !defined(_WIN32) && defined(VESK_HAVE_XKB)
// An indicator by the name XKB gives it; off when the keyboard has none.
bool IndicatorOn(Display* display, const char* name)
{
    // True asks only for an atom that already exists; None means no client has named it, so the
    // keyboard is not asked.
    const Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    return atom != None && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on;
}
#endif

} // namespace

std::optional<KeyLocks> ReadKeyLocks()
{
#ifdef _WIN32
    // The lowest bit is the toggle; the highest only tells that the key is held down.
    return KeyLocks{(GetKeyState(VK_CAPITAL) & 1) != 0, (GetKeyState(VK_NUMLOCK) & 1) != 0,
                    (GetKeyState(VK_SCROLL) & 1) != 0};
#elif defined(VESK_HAVE_XKB)
    // The interface is null when Qt runs on a platform other than X11, even in a build with XKB.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    return KeyLocks{IndicatorOn(display, "Caps Lock"), IndicatorOn(display, "Num Lock"),
                    IndicatorOn(display, "Scroll Lock")};
#else
    return std::nullopt;
#endif
}

} // namespace vesk
