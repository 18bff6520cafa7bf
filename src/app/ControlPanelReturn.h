#pragma once
// The control panel has no taskbar entry of its own: a window manager that
// minimises it anyway would leave the operator no way back to it. When the
// fare panel, which has the entry, is activated or clicked, a minimised
// control panel comes back.
#include <QObject>

class QWidget;

namespace q58 {

class ControlPanelReturn final : public QObject
{
public:
    // Lives as long as the control panel, its parent.
    ControlPanelReturn(QWidget& farePanel, QWidget& controlPanel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_controlPanel;
};

} // namespace q58
