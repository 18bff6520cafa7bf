#pragma once
// The fare panel's picture at 1x, kept up to date: the face, the 40 fare
// slots, their ticket-number labels, the stop-name display and the clock,
// composed into one image. Each part draws into its own surface; a part
// that changes marks its place, and only the marked places are composed
// again, when the image is next asked for. Needs no window: the parts live
// in a holder that is never shown, so a preview (or a test) can show a
// frame and read the pixels.
#include "panel/core/FareFrame.h"
#include "settings/core/Options.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QRegion>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QPainter;
class QWidget;

namespace q58 {

class StopNameDisplay;
class SegmentDisplay;
struct SlotFormat;

class FarePanelImage final : public QObject
{
    Q_OBJECT
public:
    explicit FarePanelImage(QObject* parent = nullptr);
    ~FarePanelImage() override;

    // What the parts show, at their places on the panel, to be read: fare
    // slots and ticket-number labels 0..40 (0, the spare, hidden), the stop
    // name, and the clock's hours (0) and minutes (1). They change only
    // through this object's commands.
    const SegmentDisplay& slot(int s) const { return *m_slots[size_t(s)]; }
    const QLabel& ticketLabel(int k) const { return *m_labels[size_t(k)]; }
    const StopNameDisplay& stopName() const { return *m_name; }
    const SegmentDisplay& clockDigit(int i) const { return *m_clock[size_t(i)]; }

    // The face under the parts, drawn from the top-left; black where it
    // does not reach.
    const QImage& background() const { return m_background; }
    void setBackground(const QImage& picture);

    // The look the options give: digit colours (slots and clock), labels
    // shown and numbered, the stop name's colours, faces and prefix. The
    // name is drawn in it with the next frame. owner: the window over which
    // a failure of the numbering is shown.
    void setLook(const Options& options, QWidget* owner = nullptr);
    // Parts of the look: the digit colours (slots and clock); the stop
    // name's colours and prefix, and its faces when asked.
    void setDigitColours(const Options::DigitColours& colours);
    void setNameLook(const Options::StopNameLook& look, bool faces);
    // Every slot shows nothing (a space) until a frame writes it.
    void blankSlots();
    // The slots' digit options, each slot keeping its value; the stop
    // name's scroll.
    void setSlotFormats(const std::array<SlotFormat, 40>& formats);
    void setScroll(int32_t speed, int32_t pause);
    // A backlight state's picture and label colour (0xBBGGRR); the colour
    // alone.
    void setBacklightLook(const QImage& picture, int32_t labelColour);
    void setLabelColour(int32_t colour);

    // What the panel shows: the slots' values that changed since the last
    // frame (an invalid value blanks its slot), or, cleared, dark segments;
    // the stop name when its text, prefix mode or generation changed (on a
    // cleared panel too). The only writer of the slots and the name.
    void showFrame(const FareFrame& frame);
    const FareFrame& frame() const { return m_frame; }
    // Every segment of the 40 slots lit; off writes 0 in every slot, as the
    // trip's frame after the lamp test has them.
    void showLampTest(bool on);

    // The ticket-number labels' texts for a numbering scheme (see
    // setTicketNumberLabels); owner: the window over which a failure is shown.
    void setNumbering(int16_t scheme, int16_t leadingZero, QWidget* owner = nullptr);
    // The clock's digits shown (hidden on this panel) and the time they
    // show (hh, mm); a clear blanks them.
    void setClockShown(bool shown);
    bool clockShown() const;
    void showClock(int hours, int minutes);
    // Slot 1..40's digit options edited in its dialog over owner, its value
    // drawn in what the dialog confirms. Returns the dialog's result
    // (1 = confirmed).
    int32_t editSlotStyle(int slot, QWidget* owner);

    // Where the stop name's scroll reads the time (StopNameDisplay::Clock;
    // an empty one the steady clock), and the passes due by it.
    void setScrollClock(std::function<int64_t()> clock);
    void runDueScrollPasses();

    // The picture, composed where something changed since the last call.
    // Made when first asked for: a window at 1x paints the parts itself.
    const QImage& image();
    // Draws the picture's area onto p (at the picture's coordinates) from
    // the parts, without composing the image.
    void paint(QPainter& p, const QRegion& area) const;

Q_SIGNALS:
    // The part of the 1x picture that is to be composed again.
    void changed(const QRect& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createParts();
    void follow(QWidget& part);
    void mark(QWidget& part);
    void markAll();
    void compose();
    void showSlots(const FareFrame& frame);
    void showName(const StopNameShow& shown);

    void labelsChanged();

    std::unique_ptr<QWidget> m_holder; // never shown
    std::array<SegmentDisplay*, 41> m_slots = {};
    std::array<QLabel*, 41> m_labels = {};
    StopNameDisplay* m_name = nullptr;
    std::array<SegmentDisplay*, 2> m_clock = {};
    QImage m_background;
    QImage m_image;
    QRegion m_dirty;
    QHash<const QWidget*, QRect> m_drawnAt;
    // The last frame shown, and the slots as last written from a frame.
    FareFrame m_frame;
    FareFrame m_written;
    bool m_slotsWritten = false;
    bool m_lampTest = false;
    bool m_nameShown = false;
};

} // namespace q58
