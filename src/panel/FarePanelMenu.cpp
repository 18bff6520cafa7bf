/*
 * Builds the fare panel's right-click menu and carries out what is picked in it. A background
 * click reported by the scaler reaches popup(), which has menu() build a new menu from the
 * scaler's current state and the screens present now. Scale actions go through chooseScale(),
 * which applies the scale and then saves it; full-screen actions call the scaler directly and save
 * nothing. attachPanelZoom() ties scaler and menu to a panel and applies the stored scale.
 */
#include "panel/FarePanelMenu.h"

#include "panel/FarePanel.h"
#include "panel/FarePanelFace.h"
#include "panel/FarePanelZoom.h"
#include "panel/core/PanelScale.h"
#include "platform/Modal.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace q58 {

FarePanelMenu::FarePanelMenu(FarePanelZoom& scaler, QString path)
    : QObject(&scaler), m_scaler(scaler), m_path(std::move(path))
{
    setObjectName(QStringLiteral("PanelMenu"));
    connect(&scaler, &FarePanelZoom::backgroundMenuRequested, this, &FarePanelMenu::popup);
}

QMenu* FarePanelMenu::menu()
{
    auto* panel = qobject_cast<QWidget*>(m_scaler.parent());
    // The last one may still be closing.
    if (m_menu) m_menu->deleteLater();
    m_menu = new QMenu(panel);
    m_menu->setObjectName(QStringLiteral("PanelMenuPopup"));

    auto* scales = new QActionGroup(m_menu);
    for (int n = panelscale::kMinScale; n <= panelscale::kMaxScale; ++n) {
        const QString text =
            QStringLiteral("%1倍で表示 (%2×%3)").arg(n).arg(kPanelWidth * n).arg(kPanelHeight * n);
        QAction* a = m_menu->addAction(text);
        a->setObjectName(QStringLiteral("panelScale%1").arg(n));
        a->setCheckable(true);
        // While full screen no scale is ticked; picking one, even the scale last used in the
        // window, leaves full screen.
        a->setChecked(!m_scaler.isFullScreen() && m_scaler.scale() == n);
        scales->addAction(a);
        connect(a, &QAction::triggered, this, [this, n] { chooseScale(n); });
    }
    m_menu->addSeparator();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        QScreen* const screen = screens[i];
        const QSize size = screen->geometry().size();
        const int fits = panelscale::largestScaleThatFits(size, {kPanelWidth, kPanelHeight});
        QAction* a = m_menu->addAction(QStringLiteral("全画面表示: 画面%1 (%2×%3, %4倍)")
                                           .arg(i + 1)
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(fits));
        a->setObjectName(QStringLiteral("panelFullScreen%1").arg(i));
        // The guarded pointer turns null if the screen is removed while the menu is open, and the
        // action then does nothing.
        connect(a, &QAction::triggered, this, [this, screen = QPointer<QScreen>(screen)] {
            if (screen) m_scaler.showFullScreenOn(screen);
        });
    }
    if (m_scaler.isFullScreen()) {
        m_menu->addSeparator();
        QAction* a = m_menu->addAction(QStringLiteral("全画面表示を終了 (Esc)"));
        a->setObjectName(QStringLiteral("panelLeaveFullScreen"));
        connect(a, &QAction::triggered, &m_scaler, &FarePanelZoom::leaveFullScreen);
    }
    return m_menu;
}

void FarePanelMenu::popup(const QPoint& at)
{
    menu()->popup(at);
}

void FarePanelMenu::chooseScale(int scale)
{
    m_scaler.setScale(scale);
    // Saves the scale the scaler settled on after clamping, not the argument. A failed save only
    // brings a message; the new scale stays in force.
    if (!savePanelScale(m_scaler.scale(), m_path))
        messageBox(QStringLiteral("表示倍率の設定を保存できませんでした。\n%1").arg(m_path), MsgButtons::Ok,
                   MsgIcon::Exclamation, kAppTitle, qobject_cast<QWidget*>(m_scaler.parent()));
}

FarePanelZoom& attachPanelZoom(FarePanel& panel, const QString& path)
{
    auto* scaler = new FarePanelZoom(panel);
    // Not leaked: the menu object is the scaler's child and the scaler the panel's, so both are
    // deleted with the panel.
    new FarePanelMenu(*scaler, path);
    scaler->setScale(loadPanelScale(path));
    return *scaler;
}

} // namespace q58
