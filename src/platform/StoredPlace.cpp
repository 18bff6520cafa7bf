/*
 * Moves windows to positions stored in units and converts positions back for storing. The
 * functions here collect the window's frame and the screens' available areas, in pixels; the
 * placement rules themselves come from the core helpers.
 */
#include "platform/StoredPlace.h"

#include "platform/core/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace q58 {

void moveToStoredPlace(QWidget& window, int32_t leftUnits, int32_t topUnits)
{
    QList<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens())
        screens << s->availableGeometry();
    // Before its first show a window has no frame yet; its size stands in.
    const QSize size = window.frameGeometry().size().expandedTo(window.size());
    const QRect frame(QPoint(pixelsFromUnits(leftUnits), pixelsFromUnits(topUnits)), size);
    window.move(placeOnScreens(frame, screens));
}

void keepOnScreen(QWidget& window, const QScreen* screen)
{
    // Without a screen there is nothing to fit into, so the window stays put.
    if (!screen) return;
    const QRect frame(window.pos(), window.frameGeometry().size().expandedTo(window.size()));
    const QPoint kept = keptOnScreen(frame, screen->availableGeometry());
    // pos() and move() both mean the frame's corner, so the two points compare directly, and a
    // window already in place gets no move.
    if (kept != frame.topLeft()) window.move(kept);
}

StoredPlace storedPlaceOf(QPoint framePosition)
{
    return {pixelsToUnits(framePosition.x()), pixelsToUnits(framePosition.y())};
}

} // namespace q58
