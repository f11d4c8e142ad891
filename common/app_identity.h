#pragma once

namespace vesk {

// The program's name as the user sees it (window title, message box
// captions, the About box) and its version, which comes from the build's
// project version and nowhere else.
inline constexpr char kAppName[] = "Vesk";
extern const char* const kAppVersion;

} // namespace vesk
