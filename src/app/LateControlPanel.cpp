/*
 * Stands in for the control panel until get() makes it. Before that, a later place, entry frame or
 * plug-in replaces the earlier one, while whenMade callbacks queue up; afterwards calls go
 * straight to the panel. get() runs the callbacks last, on a panel already set up.
 */
#include "app/LateControlPanel.h"

#include "app/ControlPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <utility>

namespace q58 {
namespace {

QPoint startCorner()
{
    return LateControlPanel::cornerFor(QSize(ControlPanel::kClientWidth, ControlPanel::kClientHeight));
}

} // namespace

LateControlPanel::LateControlPanel(Make make) : m_make(std::move(make)) {}

LateControlPanel::~LateControlPanel() = default;

QPoint LateControlPanel::cornerFor(QSize outer)
{
    // A window not shown yet is on the primary screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // QRect's right() and bottom() are the last pixels inside, hence the + 1: an area 1920 wide
    // from 0 has right() 1919, putting a 400-wide window at x = 1520.
    return {area.right() + 1 - outer.width(), area.bottom() + 1 - outer.height()};
}

ControlPanel& LateControlPanel::get()
{
    if (m_panel) return *m_panel;
    // Set before the steps below, so that restorePlace() moves the panel instead of storing the
    // place again.
    m_panel = m_make();
    ControlPanel& panel = *m_panel;
    // The corner by its own size until its frame is known; a stored place
    // moves it from there, before it shows.
    panel.move(startCorner());
    if (m_place) restorePlace(m_place->left, m_place->top);
    if (m_entry) panel.arrangeEntry(*m_entry);
    if (m_plugin) panel.takePlugin(m_plugin->first, m_plugin->second);
    panel.setEnabled(m_enabled);
    // The list is emptied first, and a callback calling whenMade() runs its own at once, since
    // m_panel is set.
    for (const auto& then : std::exchange(m_whenMade, {}))
        then(panel);
    return panel;
}

void LateControlPanel::whenMade(std::function<void(ControlPanel&)> then)
{
    if (m_panel) {
        then(*m_panel);
        return;
    }
    m_whenMade.push_back(std::move(then));
}

StoredPlace LateControlPanel::storedPlace() const
{
    if (m_panel) return m_panel->storedPlace();
    return m_place.value_or(storedPlaceOf(startCorner()));
}

void LateControlPanel::restorePlace(int32_t left, int32_t top)
{
    if (!m_panel) {
        m_place = StoredPlace{left, top};
        return;
    }
    m_panel->restorePlace(left, top);
    // A stored place that lands on the start corner still counts as the corner.
    m_inCorner = m_panel->pos() == startCorner();
}

void LateControlPanel::arrangeEntry(int16_t panel)
{
    if (m_panel)
        m_panel->arrangeEntry(panel);
    else
        m_entry = panel;
}

void LateControlPanel::takePlugin(const QString& path, const PluginInfo& info)
{
    if (m_panel)
        m_panel->takePlugin(path, info);
    else
        m_plugin = {path, info};
}

void LateControlPanel::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_panel) m_panel->setEnabled(enabled);
}

} // namespace q58
