#pragma once
// The two visible surfaces of the stop-name display: the frame, which only
// shows the background, and the canvas inside it, which keeps the dots of
// the name and is moved sideways to scroll it.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace q58::stopname {

class FramePicture final : public QWidget
{
public:
    explicit FramePicture(QWidget* parent);
    void setBack(QRgb rgb);
    QRgb back() const { return m_back; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRgb m_back = 0xFF000000;
};

class CanvasPicture final : public QWidget
{
public:
    explicit CanvasPicture(QWidget* parent);

    // A fresh image of the given width, all background.
    void reset(int width, QRgb back);
    void clear(QRgb back);
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage m_image;
};

} // namespace q58::stopname
