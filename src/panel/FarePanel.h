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

class QTimer;

namespace q58 {

struct FareFrame;
struct StoredWindowPlace; // settings/core/IniRecords.h
struct Options;
struct SlotFormat;
namespace backlight {
struct Decision;
}

class FarePanel : public QWidget
{
    Q_OBJECT
public:
    FarePanel();

    // The built-in panel picture, then the ON1 and ON2 backlight pictures.
    const std::array<QImage, 3>& builtInPictures() const { return m_builtInPictures; }
    void setBuiltInPictures(const std::array<QImage, 3>& pictures) { m_builtInPictures = pictures; }

    // The background picture, painted at the top-left of the client area.
    const QImage& picture() const { return m_image.background(); }
    void setPicture(const QImage& picture);

    // The panel's picture at 1x, as shown (magnified) in the window; what
    // its parts show is read there (FarePanelImage::slot and the rest).
    FarePanelImage& panelImage() { return m_image; }
    const FarePanelImage& panelImage() const { return m_image; }
    const QImage& image() { return m_image.image(); }
    // The look the options give (FarePanelImage::setLook).
    void setLook(const Options& options);
    // The slots' digit options (slots 1..40 at 0..39), each slot keeping its
    // value; the stop name's scroll speed and pause.
    void setSlotFormats(const std::array<SlotFormat, 40>& formats);
    void setScroll(int32_t speed, int32_t pause);
    // A backlight state's picture (a missing or broken user file keeps the
    // one shown, reported over owner) and the labels' colour.
    void showBacklight(const backlight::Decision& decision, QWidget* owner);
    void showFrame(const FareFrame& frame);
    void showLampTest(bool on);
    // Whether this panel shows the clock (it does not unless told), and
    // whether the clock runs: shown and the display not cleared.
    bool showsClock() const;
    void setClockShown(bool shown);
    bool clockRunning() const;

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
    void storedPlace(StoredWindowPlace& stored) const;
    void restorePlace(const StoredWindowPlace& stored);

    // Double-click on fare slot 1..40: the slot's digit dialog, whose
    // accepted style is offered for all 40 slots (slotStyleChosen).
    // slotStyleEditing tells when the dialog opens and closes.
    void editSlotStyle(int slot);

    // The clock tick: hours and minutes of the time of day into the clock.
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
    void slotStyleChosen(const q58::SlotFormat& format);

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
    std::array<QImage, 3> m_builtInPictures;
    QTimer* m_clockTimer = nullptr;
    int m_scale = 1;
    bool m_fullScreen = false;
    // The pointer's place in the window while the left button, pressed on
    // the background, is held: the window follows it.
    std::optional<QPoint> m_dragGrip;
    TimeSource m_timeSource;
};

} // namespace q58
