#pragma once
// The fare panel's own menu, on a right-click on its background: the
// magnification (1x, 2x, 3x, kept for the next start) and full screen on
// any of the screens.
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

namespace q58 {

class FarePanel;
class FarePanelZoom;

class FarePanelMenu final : public QObject
{
    Q_OBJECT
public:
    // The chosen scale is written to the file at path.
    FarePanelMenu(FarePanelZoom& scaler, QString path);

    // The menu as it pops up now, made afresh (screens come and go). Its
    // actions are named "panelScale1".."panelScale3", "panelFullScreen0"..
    // (one per screen, in the order of the screen list) and
    // "panelLeaveFullScreen" (only while full screen).
    QMenu* menu();
    void popup(const QPoint& at);

private:
    void chooseScale(int scale);

    FarePanelZoom& m_scaler;
    QString m_path;
    QPointer<QMenu> m_menu;
};

// Gives the panel its scaler and menu, at the scale kept in path. For the
// run, and for tests with a path of their own.
FarePanelZoom& attachPanelZoom(FarePanel& panel, const QString& path);

} // namespace q58
