/*
 * Two opaque widgets that paint every exposed pixel themselves: the frame from a single colour,
 * the canvas from a retained image, so moving the canvas never means drawing its dots again.
 */
#include "controls/StopNameDisplayPictures.h"

#include "controls/core/StopNameLayout.h"

#include <QPaintEvent>
#include <QPainter>

namespace q58::stopname {

FramePicture::FramePicture(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FramePicture::setBack(QRgb rgb)
{
    m_back = rgb;
    update();
}

void FramePicture::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), QColor::fromRgb(m_back));
}

CanvasPicture::CanvasPicture(QWidget* parent) : QWidget(parent)
{
    // The image covers the whole widget, so nothing below needs painting and
    // a move only exposes the frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    reset(kWindowWidth, 0xFF000000);
}

void CanvasPicture::reset(int width, QRgb back)
{
    // The height is fixed, so only a new width needs a new image; otherwise the old one is
    // refilled.
    if (m_image.width() != width) m_image = QImage(width, kWindowHeight, QImage::Format_RGB32);
    clear(back);
    // Widget and image must stay the same size, because paintEvent copies the exposed rectangle at
    // identical coordinates in both.
    resize(width, kWindowHeight);
}

void CanvasPicture::clear(QRgb back)
{
    m_image.fill(back);
    update();
}

void CanvasPicture::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.drawImage(e->rect().topLeft(), m_image, e->rect());
}

} // namespace q58::stopname
