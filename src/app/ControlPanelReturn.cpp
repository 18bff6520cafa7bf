/*
 * An event filter on the fare panel restores a minimised control panel on activation or a mouse
 * press, then lets the event go on to the fare panel.
 */
#include "app/ControlPanelReturn.h"

#include <QEvent>
#include <QWidget>

namespace q58 {

ControlPanelReturn::ControlPanelReturn(QWidget& farePanel, QWidget& controlPanel)
    : QObject(&controlPanel), m_controlPanel(controlPanel)
{
    farePanel.installEventFilter(this);
}

bool ControlPanelReturn::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::WindowActivate || type == QEvent::MouseButtonPress) &&
        m_controlPanel.isMinimized()) {
        // Back where it was, in front, the fare panel keeping the focus.
        m_controlPanel.setWindowState(m_controlPanel.windowState() & ~Qt::WindowMinimized);
        m_controlPanel.show();
        m_controlPanel.raise();
    }
    // The base filter returns false, so the click still does its usual work.
    return QObject::eventFilter(watched, event);
}

} // namespace q58
