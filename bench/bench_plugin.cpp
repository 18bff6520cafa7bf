// Ticket preview: the display update draws the ticket for every row shown,
// so a drawing call on a cached design should stay well under a millisecond
// (goal: under 1 ms for the barcode sample), and the worst design with the
// longest stop name stays bounded; parsing is measured beside it.
#include "platform/Fonts.h"
#include "preview/PluginCalls.h"
#include "preview/core/PluginDesign.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace q58;

namespace {

QString samplePath(const char* name)
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../samples/") +
           QLatin1StringView(name);
}

void drawCall(benchmark::State& state, const char* name)
{
    const QString path = samplePath(name);
    QImage image(228, 112, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        drawTicket(path, p,
                   TicketValues{QStringLiteral("市立総合医療センター前"), QStringLiteral("12-20-2026"),
                                QStringLiteral("08:15:00"), 12, 7, 3, 0});
    }
}

void BM_DrawSeiriken_plain(benchmark::State& state)
{
    drawCall(state, "plain.4SP");
}
BENCHMARK(BM_DrawSeiriken_plain)->Unit(benchmark::kMicrosecond);

void BM_DrawSeiriken_barcode(benchmark::State& state)
{
    drawCall(state, "barcode.4SP");
}
BENCHMARK(BM_DrawSeiriken_barcode)->Unit(benchmark::kMicrosecond);

// The worst a design and a fare file can ask of one draw: as many text
// items as a design may hold, each showing the stop name, and the longest
// name a fare file can hold (65,534 bytes: 32,767 full-width characters).
void BM_DrawSeiriken_longStopName(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.4SP"));
    {
        QByteArray design = "ticket-design 1\n[properties]\nPreviewWidth = 228\nPreviewHeight = 112\n"
                            "DatePrint = 1\nTimePrint = 1\nRoutePrint = 1\nStopNamePrint = 1\n"
                            "BarcodePrint = 0\nCompanyCount = 0\n";
        for (int i = 0; i < kMaxDesignItems; ++i)
            design += "[text]\nbox = 4 " + QByteArray::number(4 + i) + " 220 16\nsize = 11\ntext = {stop}\n";
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(design) != design.size()) {
            state.SkipWithError("cannot write the design");
            return;
        }
    }
    const QString name(32767, QChar(0x6771)); // 東
    QImage image(228, 112, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        drawTicket(path, p,
                   TicketValues{name, QStringLiteral("12-20-2026"), QStringLiteral("08:15:00"), 12, 7, 3, 0});
    }
}
BENCHMARK(BM_DrawSeiriken_longStopName)->Unit(benchmark::kMillisecond);

void BM_ParseDesign_barcode(benchmark::State& state)
{
    QFile f(samplePath("barcode.4SP"));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("sample missing");
        return;
    }
    const QByteArray bytes = f.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(parsePluginDesign(bytes));
}
BENCHMARK(BM_ParseDesign_barcode)->Unit(benchmark::kMicrosecond);

} // namespace

#include "QtBenchMain.h"
