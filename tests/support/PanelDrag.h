#pragma once
// Drags a window with the mouse as a hand would: press at a point, one move
// with the button held, release there. Returns how far the window went.
#include <QTest>
#include <QWidget>

namespace q58::test {

inline QPoint dragWindow(QWidget& window, Qt::MouseButton button, QPoint at, QPoint by)
{
    const QPoint start = window.pos();
    QTest::mousePress(&window, button, {}, at);
    QTest::mouseMove(&window, at + by);
    QTest::mouseRelease(&window, button, {}, at + by);
    return window.pos() - start;
}

} // namespace q58::test
