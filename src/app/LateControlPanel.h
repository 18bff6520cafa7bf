#pragma once
// The control panel, made when first wanted: a run makes it once the fare
// panel's first frame is on the screen. What the settings load gives it
// before then (its place, its entry frames, the plug-in of its ticket
// preview) waits here and is given to it as it is made, before it shows.
#include "platform/StoredPlace.h"
#include "preview/core/PluginInfo.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace q58 {

class ControlPanel;

class LateControlPanel
{
public:
    using Make = std::function<std::unique_ptr<ControlPanel>()>;
    explicit LateControlPanel(Make make);
    ~LateControlPanel();
    LateControlPanel(const LateControlPanel&) = delete;
    LateControlPanel& operator=(const LateControlPanel&) = delete;

    // Made by the first call.
    ControlPanel& get();
    // Null until made.
    ControlPanel* made() const { return m_panel.get(); }
    // Runs then, before it shows; at once when it is made already.
    void whenMade(std::function<void(ControlPanel&)> then);

    // Where a save finds it: where it is, or where it will be made.
    StoredPlace storedPlace() const;
    void restorePlace(int32_t left, int32_t top);
    void arrangeEntry(int16_t panel);
    void takePlugin(const QString& path, const PluginInfo& info);
    void setEnabled(bool enabled);
    // It still has the place it starts from, the screen's bottom-right
    // corner taken by its own size.
    bool inCorner() const { return m_inCorner; }
    // The place of a window of this outer size with its bottom-right corner
    // on the screen's.
    static QPoint cornerFor(QSize outer);

private:
    const Make m_make;
    std::unique_ptr<ControlPanel> m_panel;
    std::optional<StoredPlace> m_place;
    std::optional<int16_t> m_entry;
    std::optional<std::pair<QString, PluginInfo>> m_plugin;
    std::vector<std::function<void(ControlPanel&)>> m_whenMade;
    bool m_enabled = true;
    bool m_inCorner = true;
};

} // namespace q58
