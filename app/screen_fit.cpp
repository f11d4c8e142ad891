/*
 * Each dimension is capped alone: 900x700 wanted, 1000x600 available, frame 10x30 gives 900x570.
 */
#include "app/screen_fit.h"

#include <QScreen>

namespace vesk {

QSize FittedToScreen(QSize wanted, QSize frame, const QScreen* screen)
{
    if (screen == nullptr)
        return wanted;
    return wanted.boundedTo(screen->availableGeometry().size() - frame);
}

} // namespace vesk
