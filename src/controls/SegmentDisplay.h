#pragma once
// A row of seven-segment digit places, as on an LED fare display: every
// place shows its unlit segments in one colour and the segments of the value
// in another, over a background. The look comes from the digit faces (an
// "8" layer under the value layer), drawn into a retained image that the
// widget paints. A host that composes the image itself (the fare panel)
// keeps the control without a window and follows surfaceChanged.
#include "controls/DigitSurfaces.h"
#include "platform/Colour.h"

#include <QImage>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <memory>

namespace q58 {

class SegmentDisplay : public QWidget
{
    Q_OBJECT
public:
    // A new instance with the default settings, showing only its background.
    explicit SegmentDisplay(QWidget* parent = nullptr);

    // Colours are 0xBBGGRR. Every drawing setting redraws.
    int32_t unlitColour() const { return m_unlitColour; }
    void setUnlitColour(int32_t colour);
    int32_t litColour() const { return m_litColour; }
    void setLitColour(int32_t colour);
    int32_t backColour() const { return m_backColour; }
    void setBackColour(int32_t colour);

    // Take effect at the next redraw; limited as written.
    int16_t fillZero() const { return m_fillZero; }
    void setFillZero(int16_t fillZero); // above places() → places()
    int16_t zeroMode() const { return m_zeroMode; }
    void setZeroMode(int16_t zeroMode); // ≥ 4 → 0
    int16_t shift() const { return m_shift; }
    void setShift(int16_t shift); // 0 .. places() − 1

    // Resize the control to places × place width by the place height; redraw.
    int16_t places() const { return m_places; }
    void setPlaces(int16_t places); // ≤ 0 or ≥ 16 → 4
    int16_t digitSize() const { return m_digitSize; }
    void setDigitSize(int16_t size); // not 1..3 → 0

    int16_t digitStyle() const { return m_digitStyle; }
    void setDigitStyle(int16_t style);

    // A number or a text; redraws.
    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);

    // Lights every segment of every place, or blanks them all, ignoring
    // zero rule, fill and shift, which survive for the next value.
    void lightAll() { showIgnoringRules(QString(std::max<int>(0, m_places), QLatin1Char('8'))); }
    void blankAll() { showIgnoringRules(QString()); }

    // Lets the user edit the zero mode, shift and fill in the digit dialog,
    // stores what comes back as it is, redraws and returns the dialog's
    // result (1 = confirmed).
    int32_t editStyle();
    // The same, with the dialog over owner (a windowless digit's host).
    int32_t editStyle(QWidget* owner);

    // Fixed at creation from the operating system (see SegmentRules).
    bool digitBold() const { return m_digitBold; }
    int charExtra() const { return m_charExtra; }

    // Keeps drawn surfaces in surfaces, shared with other displays (a panel's
    // slots), from the next draw on.
    void shareSurfaces(std::shared_ptr<DigitSurfaces> surfaces);

    // The retained surface, as painted. Drawing waits until it is read (or
    // painted), so that a run of setting changes draws it once.
    const QImage& image() const;

Q_SIGNALS:
    // The surface was drawn again or resized.
    void surfaceChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void drawDigits(const QString& text, QSize size) const;
    // Asks for the value to be drawn in the rules in force now.
    void redraw();
    void drawPending() const;
    void clearSurface();
    void showIgnoringRules(const QString& text);
    void resizeToPlaces();

    int32_t m_unlitColour = 0x969696;
    int32_t m_litColour = 0x72D2F8;
    int32_t m_backColour = 0x808080;
    int16_t m_fillZero = 0;
    int16_t m_zeroMode = 0;
    int16_t m_shift = 0;
    int16_t m_places = 4;
    int16_t m_digitSize = 0;
    int16_t m_digitStyle = 0;
    QVariant m_value = 0;

    bool m_digitBold = true;
    int m_charExtra = 0;
    mutable QImage m_image;
    // Where drawn surfaces are kept; its own unless a host shares one.
    std::shared_ptr<DigitSurfaces> m_surfaces = std::make_shared<DigitSurfaces>();
    // A draw asked for and not yet done: the text and the size it is for.
    mutable bool m_drawPending = false;
    QString m_pendingText;
    QSize m_pendingSize;
};

} // namespace q58
