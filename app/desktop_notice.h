#pragma once
#include <QString>

namespace vesk {

// Puts text up as a desktop notification through the freedesktop
// notification service on the session bus, without waiting for an answer;
// where there is no session bus or no such service, nothing shows.
void ShowDesktopNotice(const QString& text);

} // namespace vesk
