#pragma once
// The preview of the selected row as passengers would see it on the fare
// panel. The pane only shows a picture; what draws the picture from the
// row's frame is the painter, so the emulator's own panel drawing can be
// put in without the pane knowing it.
#include "panel/core/FareFrame.h"

#include <QImage>
#include <QWidget>
#include <functional>

namespace q58::editor {

// The fare panel's picture of a frame.
using FramePainter = std::function<QImage(const FareFrame&)>;

// A plain stand-in: the name over forty numbered boxes with their fares.
QImage sketchFrame(const FareFrame& frame);

class PanelPreview final : public QWidget
{
    Q_OBJECT
public:
    explicit PanelPreview(FramePainter painter, QWidget* parent = nullptr);

    void showFrame(const FareFrame& frame);
    const QImage& image() const { return m_image; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FramePainter m_painter;
    QImage m_image;
};

} // namespace q58::editor
