// The magnified fare panel follows each change by composing the changed
// part of its 1x picture and painting that part magnified: how long one
// such update takes after one slot changed, and after a scroll step of a
// long stop name.
#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "panel/FarePanelZoom.h"

#include <QApplication>
#include <QEvent>
#include <benchmark/benchmark.h>

namespace {

// The pending repaint of the window, done now.
void bringUpToDate(q58::FarePanel& panel)
{
    QCoreApplication::sendPostedEvents(&panel, QEvent::UpdateRequest);
}

void BM_RefreshAfterOneSlot(benchmark::State& state)
{
    q58::FarePanel panel;
    panel.show();
    q58::FarePanelZoom scaler(panel);
    scaler.setScale(int(state.range(0)));
    int fare = 100;
    for (auto _ : state) {
        panel.Degit[7]->setValue(fare);
        fare = fare >= 990 ? 100 : fare + 10;
        bringUpToDate(panel);
    }
}
BENCHMARK(BM_RefreshAfterOneSlot)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_RefreshAfterScrollStep(benchmark::State& state)
{
    q58::FarePanel panel;
    panel.show();
    q58::FarePanelZoom scaler(panel);
    scaler.setScale(int(state.range(0)));
    int64_t now = 0;
    panel.ChimeiCtl->setScrollClock([&now] { return now; });
    panel.ChimeiCtl->setSpeed(200);
    panel.ChimeiCtl->SetChimei(QStringLiteral("県立中央病院前北口バスターミナル"));
    for (auto _ : state) {
        const int left = panel.ChimeiCtl->canvasLeft();
        while (panel.ChimeiCtl->canvasLeft() == left) {
            now += 1'000'000;
            panel.ChimeiCtl->runDuePasses();
        }
        bringUpToDate(panel);
    }
    panel.ChimeiCtl->setScrollClock([] { return int64_t(0); });
}
BENCHMARK(BM_RefreshAfterScrollStep)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

#include "QtBenchMain.h"
