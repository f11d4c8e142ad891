#pragma once
// A window's first size on the screen it opens on.
#include <QSize>

class QScreen;

namespace vesk {

// wanted, held within the screen's available area less the frame that the
// window system puts around the window (in the screen's logical pixels, so
// at any scale factor); wanted itself without a screen.
QSize FittedToScreen(QSize wanted, QSize frame, const QScreen* screen);

} // namespace vesk
