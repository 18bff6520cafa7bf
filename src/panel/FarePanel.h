#pragma once
// The fare panel window: a borderless picture of the fare unit that carries
// the fare slots, their labels and the stop-name display over its panel
// picture. It paints one composed picture (FarePanelImage), magnified when
// zoomed; the mouse finds the slots through the slot grid. Dragged by its
// background.
#include "panel/FarePanelImage.h"

#include <QImage>
#include <QTime>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QTimer;

namespace q58 {

class SegmentDisplay;
class StopNameDisplay;
struct FareFrame;
struct FormPos; // settings/core/IniRecords.h
struct Options;

class FarePanel : public QWidget
{
    Q_OBJECT
public:
    FarePanel();

    // Picture holders: the built-in panel picture, then the ON1 and ON2
    // backlight pictures.
    std::array<QImage, 3> builtInPictures;

    // The parts of the picture (they have no windows of their own).
    // Fare slots 1..40; fareDigits[0] is the hidden spare.
    std::array<SegmentDisplay*, 41> fareDigits = {};
    // Ticket-number labels above slots 1..40; ticketNumberLabels[0] is hidden.
    std::array<QLabel*, 41> ticketNumberLabels = {};
    StopNameDisplay* stopName = nullptr;
    // Hours and minutes of the clock (hidden on this panel).
    std::array<SegmentDisplay*, 2> clockDigits = {};
    QTimer* clockTimer = nullptr;

    // The background picture, painted at the top-left of the client area.
    const QImage& picture() const { return m_image.background(); }
    void setPicture(const QImage& picture);

    // The panel's picture at 1x, as shown (magnified) in the window.
    FarePanelImage& panelImage() { return m_image; }
    const QImage& image() { return m_image.image(); }
    // The look the options give (FarePanelImage::setLook).
    void setLook(const Options& options);
    void showFrame(const FareFrame& frame);
    void showLampTest(bool on);
    // Whether this panel shows the clock (it does not).
    bool showsClock() const;
    // Label texts were written directly: they are drawn again.
    void labelsChanged() { m_image.labelsChanged(); }

    // How the picture is shown: magnified scale times, and when full
    // screen centred on black. Set by the zoom.
    void setZoom(int scale, bool fullScreen);
    int shownScale() const { return m_scale; }
    // Where the picture's top-left corner is in the window.
    QPoint imageOrigin() const;
    // The fare slot (1..40) under a window point, or 0.
    int slotAt(QPoint at) const;
    // Whether a window point is on a slot, a shown label or the stop-name
    // display; on the bare background of the panel.
    bool onPart(QPoint at) const;
    bool onBackground(QPoint at) const;

    // Clips the window to its client rectangle with 3 x 3 rounded corners.
    void applyRoundShape();

    // The window position to and from the settings record's place (1/1440
    // inch, 15 per pixel): the frame's top-left corner.
    void storedPlace(FormPos& stored) const;
    void restorePlace(const FormPos& stored);

    // Double-click on fare slot Index (1..40): the slot's digit dialog, whose
    // accepted style then goes to all 40 slots, each keeping its value.
    // slotStyleEditing tells when the dialog opens and closes.
    void editSlotStyle(int Index);

    // The clock tick: hours and minutes of the time of day into clockDigits.
    void tickClock();
    // Where the clock reads the time of day; an empty function restores the
    // system clock.
    using TimeSource = std::function<QTime()>;
    void setTimeSource(TimeSource source);

Q_SIGNALS:
    // A right-click on the bare background; at is its global position.
    void backgroundMenuRequested(const QPoint& at);
    // The slot style dialog opens (true) and closes (false). No reset or step
    // may write the slots in between.
    void slotStyleEditing(bool editing);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The panel lives for the whole run: only the control panel quits.
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void connectHandlers();
    QPoint toImage(QPoint at) const;
    FarePanelImage m_image;
    int m_scale = 1;
    bool m_fullScreen = false;
    // The pointer's place in the window while the left button, pressed on
    // the background, is held: the window follows it.
    std::optional<QPoint> m_dragGrip;
    TimeSource m_timeSource;
};

} // namespace q58
