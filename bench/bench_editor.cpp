// The route editor on the longest route the program reads (301 stops, the
// fare triangle full): loading it into the window, scrolling the triangle a
// page at a time, and painting every one of its cells at once.
#include "editor/EditorWindow.h"
#include "editor/SheetView.h"
#include "editor/core/RouteFiles.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

constexpr int kStops = 301;

q58::editor::Rows longRoute()
{
    q58::editor::Rows rows(kStops);
    for (int r = 0; r < kStops; ++r) {
        q58::FareRecord& row = rows[size_t(r)];
        row.stopName = QStringLiteral("県立総合運動公園%1").arg(r + 1);
        row.ticketNumber = int16_t(std::min(r + 1, 40));
        for (int t = 1; t <= 40 && t <= r; ++t)
            row.cells[size_t(t - 1)] = int16_t(180 + 20 * (r - t));
        for (int c = 41; c <= q58::kFareCellCount; ++c)
            row.cells[size_t(c - 1)] = int16_t(c % 4);
    }
    return rows;
}

// Bytes to rows, the window's models reset, the checks and the preview
// brought up to date: what the user waits for after "開く".
void BM_LoadRoute301(benchmark::State& state)
{
    const QByteArray bytes = std::get<QByteArray>(q58::editor::fareFileBytes(longRoute()));
    q58::editor::EditorWindow window;
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        auto rows = q58::editor::rowsFromFareFile(bytes);
        window.store().replaceAll(std::move(std::get<q58::editor::Rows>(rows)));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.verdictText());
    }
    state.counters["file_kb"] = double(bytes.size()) / 1024.0;
}
BENCHMARK(BM_LoadRoute301)->Unit(benchmark::kMillisecond);

// One page down the triangle and the view painted again, wrapping at the
// end: one frame of scrolling.
void BM_ScrollTrianglePage(benchmark::State& state)
{
    q58::editor::EditorWindow window;
    window.resize(1280, 960);
    window.show();
    window.store().replaceAll(longRoute());
    QCoreApplication::processEvents();
    q58::editor::SheetView& view = window.faresView();
    QScrollBar& bar = *view.verticalScrollBar();
    for (auto _ : state) {
        bar.setValue(bar.value() >= bar.maximum() ? 0 : bar.value() + bar.pageStep());
        view.viewport()->repaint();
    }
    state.counters["rows_shown"] =
        double(view.viewport()->height()) / view.verticalHeader()->defaultSectionSize();
}
BENCHMARK(BM_ScrollTrianglePage)->Unit(benchmark::kMillisecond);

// The whole triangle, 301 x 40 cells, painted in one go.
void BM_PaintWholeTriangle(benchmark::State& state)
{
    q58::editor::EditorWindow window;
    window.store().replaceAll(longRoute());
    q58::editor::SheetView& view = window.faresView();
    const QSize all(view.verticalHeader()->width() + view.horizontalHeader()->length() + 4,
                    view.horizontalHeader()->height() + view.verticalHeader()->length() + 4);
    view.setParent(nullptr);
    view.resize(all);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(view.grab().cacheKey());
    state.counters["cells"] = double(view.model()->rowCount() * view.model()->columnCount());
    view.setParent(&window);
}
BENCHMARK(BM_PaintWholeTriangle)->Unit(benchmark::kMillisecond);

} // namespace

#include "QtBenchMain.h"
