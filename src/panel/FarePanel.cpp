#include "panel/FarePanel.h"

#include "panel/FarePanelFace.h"
#include "platform/WindowShape.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWindow>

namespace q58 {

FarePanel::FarePanel() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(kPanelWidth, kPanelHeight);
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowIcon(QIcon(QPixmap::fromImage(renderPanelIcon(32))));
    imgRes[0] = renderPanelFace();
    createControls();
    connectHandlers();
}

void FarePanel::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void FarePanel::applyRoundShape()
{
    setMask(roundRectRegion(0, 0, width(), height(), 3, 3));
    update();
}

void FarePanel::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect dirty = event->rect();
    p.fillRect(dirty, Qt::black);
    if (!m_picture.isNull()) p.drawImage(dirty.topLeft(), m_picture, dirty);
}

void FarePanel::mousePressEvent(QMouseEvent* event)
{
    // Presses on the slots and labels reach here too when those ignore them;
    // only the bare background starts a drag.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) beginWindowDrag();
    event->accept();
}

void FarePanel::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void FarePanel::beginWindowDrag()
{
    if (QWindow* w = windowHandle()) w->startSystemMove();
}

} // namespace q58
