/*
 * Wraps a QScrollBar that counts up from 0, its position being the distance from the left end's
 * value, so a range can also run downwards. With limits 2000 and 1 the bar runs 0 to 1999, and
 * position 10 reads as 1990.
 */
#include "app/HScrollBar.h"

#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

namespace q58 {

HScrollBar::HScrollBar(QWidget* parent) : QWidget(parent), m_bar(new QScrollBar(Qt::Horizontal, this))
{
    m_bar->setSingleStep(1);
    m_bar->setPageStep(1);
    m_bar->setRange(0, std::abs(m_max - m_min));
    connect(m_bar, &QScrollBar::valueChanged, this,
            [this](int position) { Q_EMIT valueChanged(toValue(position)); });
}

void HScrollBar::setLimits(int min, int max)
{
    // Read before the limits change, since value() converts the position with them.
    const int keep = value();
    const bool inside = std::min(min, max) <= keep && keep <= std::max(min, max);
    // Keeps setRange and setValue from emitting valueChanged with passing values.
    const QSignalBlocker block(m_bar);
    m_min = min;
    m_max = max;
    m_bar->setRange(0, std::abs(max - min));
    m_bar->setValue(toPosition(inside ? keep : min));
}

int HScrollBar::value() const
{
    return toValue(m_bar->value());
}

void HScrollBar::setValue(int value)
{
    // std::clamp needs its lower bound first, whichever way the range runs.
    m_bar->setValue(toPosition(std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max))));
}

int HScrollBar::toValue(int position) const
{
    return m_max >= m_min ? m_min + position : m_min - position;
}

int HScrollBar::toPosition(int value) const
{
    return m_max >= m_min ? value - m_min : m_min - value;
}

void HScrollBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_bar->setGeometry(rect());
}

} // namespace q58
