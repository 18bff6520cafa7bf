#pragma once
// The preview of the selected row as passengers would see it on the fare
// panel. The pane only shows a picture; what draws the picture from the
// row's frame is the painter, so the emulator's own panel drawing can be
// put in without the pane knowing it.
#include "panel/core/FareFrame.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

namespace q58::editor {

// The fare panel's picture of a frame.
using FramePainter = std::function<QImage(const FareFrame&)>;

// A plain stand-in: the name over forty numbered boxes with their fares.
QImage sketchFrame(const FareFrame& frame);

// The emulator's own fare panel picture (the built-in face, the first
// start's look), drawn without a window. Its parts move on their own (a
// long name scrolls): changed() says when the picture is to be asked again.
class EmulatorPanel final : public QObject
{
    Q_OBJECT
public:
    explicit EmulatorPanel(QObject* parent = nullptr);
    ~EmulatorPanel() override;
    FramePainter painter();
    // The "次は" mode of the look, for the frames of later rows.
    qint16 prefixMode() const;

Q_SIGNALS:
    void changed();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

class PanelPreview final : public QWidget
{
    Q_OBJECT
public:
    explicit PanelPreview(FramePainter painter, QWidget* parent = nullptr);

    void showFrame(const FareFrame& frame);
    // The painter asked again for the frame shown, as its picture moved on.
    void refresh();
    const QImage& image() const { return m_image; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FramePainter m_painter;
    FareFrame m_frame;
    QImage m_image;
    bool m_refreshDue = false;
};

} // namespace q58::editor
