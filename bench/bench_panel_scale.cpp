// The magnified fare panel follows each change by composing the changed
// part of its 1x picture and painting that part magnified: how long one
// such update takes after one slot changed, and after a scroll step of a
// long stop name.
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "panel/FarePanelImage.h"
#include "panel/FarePanelZoom.h"

#include <QApplication>
#include <QImage>
#include <QRegion>
#include <benchmark/benchmark.h>

namespace {

// Collects what the panel asks to repaint and paints exactly that, as the
// window system would, into a picture of the window's size.
class Screen
{
public:
    explicit Screen(q58::FarePanel& panel) : m_panel(panel), m_shown(panel.size(), QImage::Format_RGB32)
    {
        QObject::connect(&panel.panelImage(), &q58::FarePanelImage::changed, &panel,
                         [this](const QRect& area) {
                             const int n = m_panel.shownScale();
                             m_dirty += QRect(m_panel.imageOrigin() + area.topLeft() * n, area.size() * n);
                         });
    }
    void bringUpToDate()
    {
        m_panel.render(&m_shown, m_dirty.boundingRect().topLeft(), m_dirty);
        m_dirty = QRegion();
    }

private:
    q58::FarePanel& m_panel;
    QImage m_shown;
    QRegion m_dirty;
};

void BM_RefreshAfterOneSlot(benchmark::State& state)
{
    q58::FarePanel panel;
    panel.show();
    q58::FarePanelZoom scaler(panel);
    scaler.setScale(int(state.range(0)));
    Screen screen(panel);
    int fare = 100;
    q58::FareFrame frame;
    for (auto _ : state) {
        frame.slots[7] = fare;
        panel.showFrame(frame);
        fare = fare >= 990 ? 100 : fare + 10;
        screen.bringUpToDate();
    }
}
BENCHMARK(BM_RefreshAfterOneSlot)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_RefreshAfterScrollStep(benchmark::State& state)
{
    q58::FarePanel panel;
    panel.show();
    q58::FarePanelZoom scaler(panel);
    scaler.setScale(int(state.range(0)));
    Screen screen(panel);
    int64_t now = 0;
    panel.panelImage().setScrollClock([&now] { return now; });
    panel.setScroll(200, panel.panelImage().stopName().scrollPause());
    q58::FareFrame frame;
    frame.name.text = QStringLiteral("県立中央病院前北口バスターミナル");
    panel.showFrame(frame);
    for (auto _ : state) {
        const int left = panel.panelImage().stopName().canvasLeft();
        while (panel.panelImage().stopName().canvasLeft() == left) {
            now += 1'000'000;
            panel.panelImage().runDueScrollPasses();
        }
        screen.bringUpToDate();
    }
    panel.panelImage().setScrollClock([] { return int64_t(0); });
}
BENCHMARK(BM_RefreshAfterScrollStep)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

#include "QtBenchMain.h"
