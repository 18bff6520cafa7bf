#pragma once
// The stop-name dot display: the name of the next stop in 18 x 18 dot cells
// of 54 pixels, spread and centred when it fits the eight-cell window,
// scrolled right to left with a pause between passes when it does not, and
// optionally preceded by the prefix "次" "は".
//
// The control is 432 x 56 pixels. Picture2 is the frame (the visible
// window), Picture1 the canvas inside it that carries the dots and moves
// sideways to scroll, Picture3 the hidden 18 x 18 sampling surface.
// Colours are 0xBBGGRR values (red in the low byte).
#include "controls/DotSampler.h"
#include "controls/StopNameDisplayPictures.h"
#include "controls/core/StopNameLayout.h"

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace q58 {

class StopNameDisplay : public QWidget
{
    Q_OBJECT
public:
    explicit StopNameDisplay(QWidget* parent = nullptr);
    ~StopNameDisplay() override;

    // The look and the scroll. None of them redraws the name.
    int32_t backColour() const { return m_backColour; }
    void setBackColour(int32_t v); // erases the canvas until the next setStopName
    int32_t dotColour() const { return m_dotColour; }
    void setDotColour(int32_t v); // dots drawn later take it
    int16_t speed() const { return m_speed; }
    void setSpeed(int16_t v);
    int32_t scrollPause() const { return m_scrollPause; }
    void setScrollPause(int32_t v);
    int16_t fontMode() const { return m_fontMode; }
    void setFontMode(int16_t v);
    bool fontBold() const { return m_fontBold; }
    void setFontBold(bool v); // also the sampling surface's weight at once
    int16_t prefixMode() const { return m_prefixMode; }
    void setPrefixMode(int16_t v); // outside 0..2 becomes 0
    int32_t prefixColour() const { return m_prefixColour; }
    void setPrefixColour(int32_t v);
    int16_t prefixFontMode() const { return m_prefixFontMode; }
    void setPrefixFontMode(int16_t v);
    bool prefixBold() const { return m_prefixBold; }
    void setPrefixBold(bool v);

    // Shows text as the current name. A non-empty name is drawn at once and
    // ends a running scroll; a long one then starts its own. An empty one
    // blanks the window and leaves a running scroll moving the blank canvas.
    // Returns once the name is drawn; the scroll runs from the event loop.
    void setStopName(const QString& text);
    // Repaints the canvas.
    void redrawName();
    // Adds the dots of one cell with its top-left dot at (x, y) on the
    // canvas; a substituted character is written back into cell.
    void addCellDots(int32_t& x, int32_t& y, QString& cell);
    // Adds the prefix: "次" at (0, 0) and "は" at (54, 0).
    void addPrefixDots();

    // What the display shows, for the host and for checks.
    const QImage& canvasImage() const { return m_canvas->image(); }
    // The window as shown: the frame's background with the canvas at its
    // place, kWindowWidth x kWindowHeight. For a host that composes it
    // itself (the fare panel keeps the display without a window).
    const QImage& image() const;
    int canvasLeft() const { return m_canvas->x(); }
    int canvasWidth() const { return m_canvas->width(); }
    bool isScrolling() const { return m_scrolling; }
    const DotSampler& sampler() const { return m_sampler; }

    // Scroll timing. Passes come every millisecond of the clock and the
    // pause after a pass lasts scrollPause() milliseconds of it. The clock
    // gives monotonic nanoseconds; tests install their own and call
    // runDuePasses() after advancing it.
    using Clock = std::function<int64_t()>;
    // An empty clock restores the steady clock.
    void setScrollClock(Clock clock);
    static int64_t steadyNowNs();
    // Performs every pass due by the clock (what the timer does).
    void runDuePasses();

Q_SIGNALS:
    // What image() shows changed.
    void imageChanged();

private:
    QRgb backRgb() const;
    void drawCell(int x, int y, const QString& cell, QRgb rgb);
    // One character of a name, as the text holds it, at canvas x.
    void drawNameChar(int x, const QString& text, const stopname::NameChar& c);
    void applyFace(stopname::Face face);
    void shownChanged();

    // Scrolling (StopNameDisplayScroll.cpp).
    void startNameScroll();
    void endScroll();
    // One pass; returns how long until the next one, in nanoseconds.
    int64_t scrollPass();
    void scheduleTimer(int64_t now);

    stopname::FramePicture* m_frame;   // Picture2
    stopname::CanvasPicture* m_canvas; // Picture1
    DotSampler m_sampler;              // Picture3

    int32_t m_backColour = 0x404040;
    int32_t m_dotColour = 0x80C0FF;
    int16_t m_speed = 5;
    int32_t m_scrollPause = 1500;
    int16_t m_fontMode = 0;
    bool m_fontBold = false;
    int16_t m_prefixMode = 0;
    int32_t m_prefixColour = 0x79B9FF;
    int16_t m_prefixFontMode = 0;
    bool m_prefixBold = false;

    bool m_scrolling = false;
    stopname::ScrollMotion m_motion;
    QTimer m_timer;
    Clock m_clock;
    int64_t m_nextDue = 0;
    mutable QImage m_shown;
    mutable bool m_shownStale = true;
};

} // namespace q58
