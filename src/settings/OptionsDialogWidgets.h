#pragma once
// The control kinds of the options dialog that the stock widgets don't draw
// as designed: frames with the caption set into the top edge, captions
// wrapped beside a centred indicator or laid out around the lists lying over
// their gaps, a page button that stays down, a colour button and a cross
// button.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>
#include <vector>

namespace q58::caption {
struct Piece;
}

namespace q58 {

// The controls lying over the gaps of a caption (siblings of its widget).
class CaptionGaps
{
public:
    void setGapControls(const QList<QWidget*>& controls);
    // Their places in `self`'s coordinates; hidden ones leave no gap.
    QList<QRect> gapRects(const QWidget& self) const;

private:
    QList<QPointer<QWidget>> m_controls;
};

// Captioned, bordered group box; the border's top runs through the middle of
// the caption line, caption or not.
class OptionFrame : public QGroupBox
{
    Q_OBJECT
public:
    explicit OptionFrame(const QString& title, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// Label whose text wraps within its width.
class CaptionLabel : public QLabel, public CaptionGaps
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    // Where each part of the text is drawn.
    std::vector<caption::Piece> captionPieces() const;

protected:
    void paintEvent(QPaintEvent*) override;
};

// Check box whose caption wraps within its width; the whole box takes clicks.
class WrapCheckBox : public QCheckBox, public CaptionGaps
{
    Q_OBJECT
public:
    explicit WrapCheckBox(const QString& text, QWidget* parent = nullptr);
    std::vector<caption::Piece> captionPieces() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Option button whose caption wraps within its width; the whole box takes clicks.
class WrapOptionButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit WrapOptionButton(const QString& text, QWidget* parent = nullptr);
    std::vector<caption::Piece> captionPieces() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Option button drawn as a push button that stays down while selected; one
// per parent is selected.
class PageButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PageButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// Caption-less push button whose face shows a colour, the setting it holds.
class ColourButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColourButton(QWidget* parent = nullptr);

    // 0xBBGGRR, red in the low byte.
    int32_t colour() const;
    void setColour(int32_t bgr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int32_t m_colour = 0;
};

// Push button showing a cross instead of its caption.
class CrossButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace q58
