#pragma once
// Shows the fare panel magnified 2x or 3x, or full screen, without blur:
// the window grows, and the panel paints its 1x picture with each pixel as
// a block. The window stays the one real panel window: its caption, its
// drag and its stored position.
//
// Full screen: the panel, at the largest whole scale that fits, centred on
// black on the chosen screen; Escape returns to the scale and place before.
// While full screen Escape does nothing else (the tape keeps playing).

#include <QObject>
#include <QPoint>
#include <QRegion>

class QScreen;
class QWidget;

namespace q58 {

class FarePanel;

class FarePanelZoom final : public QObject
{
    Q_OBJECT
public:
    // Lives as long as the panel (it is the panel's child). Starts at 1x.
    explicit FarePanelZoom(FarePanel& panel);
    ~FarePanelZoom() override;

    // The windowed scale, 1..3 (other values count as 1). Leaves full
    // screen.
    void setScale(int scale);
    int scale() const { return m_scale; }

    // Full screen on screen (nullptr: the panel's own screen).
    void showFullScreenOn(QScreen* screen);
    void leaveFullScreen();
    bool isFullScreen() const { return m_fullScreen; }

    // The magnification shown now: the windowed scale, or the full-screen one.
    int shownScale() const;
    // The window's place when not full screen: where it returns to, and
    // what the settings file should keep.
    QPoint restingPosition() const;

    // The panel's scaler, if one is attached.
    static FarePanelZoom* of(const QWidget& panel);

Q_SIGNALS:
    // A right-click on the bare background (not on a slot or label), at
    // any scale; at is the global position of the press.
    void backgroundMenuRequested(const QPoint& at);
    // The shown scale or full-screen state changed.
    void scaleChanged();

private:
    void applyShownScale();
    bool takeEscape(QObject* watched, QEvent* event);
    QRegion panelShape() const;

    FarePanel& m_panel;
    int m_scale = 1;
    bool m_fullScreen = false;
    int m_fullScale = 1;
    QPoint m_restingPos;
    QObject* m_escape = nullptr; // takes Escape while full screen
};

// The scale kept for the next start in path, the file beside the settings
// (group [Panel], key Scale). 1 when missing or not 1..3.
int loadPanelScale(const QString& path);
bool savePanelScale(int scale, const QString& path);

} // namespace q58
