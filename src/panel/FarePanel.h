#pragma once
// The fare panel window: a borderless picture of the fare unit that carries
// the fare slots, their labels and the stop-name display over its panel
// picture. Dragged by its background.
#include <QImage>
#include <QTime>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QTimer;

namespace q58 {

class SegmentDisplay;
class StopNameDisplay;
struct FormPos; // settings/core/IniRecords.h

class FarePanel : public QWidget
{
    Q_OBJECT
public:
    FarePanel();

    // Picture holders: the built-in panel picture, then the ON1 and ON2
    // backlight pictures.
    std::array<QImage, 3> imgRes;

    // Fare slots 1..40; Degit[0] is the hidden spare.
    std::array<SegmentDisplay*, 41> Degit = {};
    // Ticket-number labels above slots 1..40; lblSeiriNum[0] is hidden.
    std::array<QLabel*, 41> lblSeiriNum = {};
    StopNameDisplay* ChimeiCtl = nullptr;
    // Hours and minutes of the clock (hidden on this panel).
    std::array<SegmentDisplay*, 2> TimeDegit = {};
    QTimer* Timer1 = nullptr;

    // The background picture, painted at the top-left of the client area.
    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);

    // Clips the window to its client rectangle with 3 x 3 rounded corners.
    void applyRoundShape();

    // The window position to and from the settings record's place (1/1440
    // inch, 15 per pixel): the frame's top-left corner.
    void GetFormInfo(FormPos& stored);
    void SetFormInfo(const FormPos& stored);

    // Double-click on fare slot Index (1..40): the slot's digit dialog, whose
    // accepted style then goes to all 40 slots, each keeping its value. The
    // control panel is disabled while the dialog is open.
    void Degit_DblClick(int Index);

    // The clock tick: hours and minutes of the time of day into TimeDegit.
    void Timer1_Timer();
    // Where the clock reads the time of day; an empty function restores the
    // system clock.
    using TimeSource = std::function<QTime()>;
    void setTimeSource(TimeSource source);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The panel lives for the whole run: only the control panel quits.
    void closeEvent(QCloseEvent* event) override;

    // Hands the window to the window manager to follow the mouse.
    virtual void beginWindowDrag();

private:
    void createControls();
    void connectHandlers();
    QImage m_picture;
    TimeSource m_timeSource;
};

} // namespace q58
