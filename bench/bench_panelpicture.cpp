// A backlight press reads the user's panel picture afresh: how long reading,
// decoding and composing the panel background take for the sample faces.
#include "panel/PanelPicture.h"

#include <QApplication>
#include <QFileInfo>
#include <QString>
#include <benchmark/benchmark.h>

namespace {

QString samplePath(const char* name)
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../samples/panels/") +
           QString::fromLatin1(name);
}

void BM_UserPicture(benchmark::State& state, const char* name)
{
    const QString path = samplePath(name);
    if (!q58::isExistingFile(path)) {
        state.SkipWithError("sample panel picture missing");
        return;
    }
    for (auto _ : state) {
        const q58::PictureLoad load = q58::loadPanelPicture(path);
        const QImage face = q58::composePanelBackground(load.image);
        benchmark::DoNotOptimize(face.constBits());
    }
}
BENCHMARK_CAPTURE(BM_UserPicture, on1_gif, "panel_on1.gif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UserPicture, on2_gif, "panel_on2.gif")->Unit(benchmark::kMillisecond);

} // namespace

#include "QtBenchMain.h"
