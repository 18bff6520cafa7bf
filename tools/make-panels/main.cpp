// Renders the lit faces of the fare panel, ON1 and ON2, as panel pictures a
// user can choose: the built-in face under a backlight glow, same geometry.
//   make-panels OUTPUT-FOLDER
#include "GifWriter.h"
#include "panel/FarePanelFace.h"
#include "panel/PanelPicture.h"
#include "panel/core/SlotGrid.h"
#include "platform/Fonts.h"
#include "platform/core/SafeWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QtMath>
#include <cstdio>
#include <vector>

using namespace q58;

namespace {

struct Glow
{
    const char* file;
    QColor light; // the lamp colour behind the face
    double plate; // glow through the enamelled plate, at its brightest
    double field; // through the fare field between the windows
    double halo;  // around the legends, which let most light through
};

const Glow kGlows[] = {
    {"panel_on1.gif", QColor(0xFF, 0xC8, 0x82), 0.16, 0.42, 0.55},
    {"panel_on2.gif", QColor(0xE6, 0xF2, 0xFF), 0.24, 0.60, 0.75},
};

// The fare field around the four rows, as the face draws it.
const QRect kField(slotgrid::kSlotX.front() - 8, slotgrid::kLabelY.front() - 6,
                   slotgrid::kSlotX.back() + slotgrid::kSlotW + 16 - slotgrid::kSlotX.front(),
                   slotgrid::kSlotY.back() + slotgrid::kSlotH + 9 - slotgrid::kLabelY.front());

// Windows the controls cover keep the unlit face, bezels included.
bool covered(int x, int y)
{
    if (slotgrid::kNameWindow.adjusted(-3, -3, 3, 3).contains(x, y)) return true;
    for (int s = 1; s <= slotgrid::kSlotCount; ++s)
        if (slotgrid::slotRect(s).adjusted(-2, -2, 2, 2).contains(x, y)) return true;
    return false;
}

bool underLabel(int x, int y)
{
    for (int s = 1; s <= slotgrid::kSlotCount; ++s)
        if (slotgrid::labelRect(s).adjusted(0, 0, 0, 1).contains(x, y)) return true;
    return false;
}

int screen(int base, double light)
{
    return qBound(0, qRound(255.0 - (255.0 - base) * (1.0 - qBound(0.0, light, 1.0))), 255);
}

// How much each pixel lies near a light legend: the legends' ink, spread by
// three box blurs.
std::vector<double> haloOf(const QImage& face)
{
    const int w = face.width(), h = face.height();
    std::vector<double> m(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m[size_t(y) * w + x] = !kField.contains(x, y) && qGray(face.pixel(x, y)) > 150 ? 1.0 : 0.0;
    constexpr int r = 3;
    std::vector<double> t(m.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                for (int i = std::max(0, x - r); i <= std::min(w - 1, x + r); ++i)
                    sum += m[size_t(y) * w + i];
                t[size_t(y) * w + x] = sum / (2 * r + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                for (int j = std::max(0, y - r); j <= std::min(h - 1, y + r); ++j)
                    sum += t[size_t(j) * w + x];
                m[size_t(y) * w + x] = sum / (2 * r + 1);
            }
    }
    return m;
}

QImage lit(const QImage& face, const Glow& g)
{
    QImage out = face.convertToFormat(QImage::Format_RGB32);
    const std::vector<double> halo = haloOf(out);
    const double cx = out.width() / 2.0, cy = out.height() / 2.0;
    const double reach = std::hypot(cx, cy);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            if (covered(x, y)) continue;
            // Brightest over the lamp in the middle, dimmer towards the rim.
            const double d = std::hypot(x - cx, y - cy) / reach;
            const double lamp = 1.0 - 0.5 * d * d;
            double a = g.plate * lamp;
            if (kField.contains(x, y))
                a = underLabel(x, y) ? g.field * 0.3 * lamp : g.field * lamp; // numbers read on darker strips
            else
                a += g.halo * std::min(1.0, 1.6 * halo[size_t(y) * out.width() + x]);
            const QColor c = out.pixelColor(x, y);
            out.setPixelColor(x, y,
                              QColor(screen(c.red(), a * g.light.redF()),
                                     screen(c.green(), a * g.light.greenF()),
                                     screen(c.blue(), a * g.light.blueF())));
        }
    }
    return out;
}

int maxDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-panels OUTPUT-FOLDER\n");
        return 2;
    }
    installFontSubstitutes();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "make-panels: cannot create %s\n", argv[1]);
        return 1;
    }
    const QImage face = renderPanelFace();
    for (const Glow& g : kGlows) {
        const QImage picture = lit(face, g);
        const QString path = folder.filePath(QString::fromLatin1(g.file));
        if (const auto failed = writeFileSafely(path, panels::encodeGif(picture))) {
            std::fprintf(stderr, "make-panels: cannot write %s\n", qPrintable(failed->text()));
            return 1;
        }
        // Read it back the way the panel will.
        const PictureLoad back = loadPanelPicture(path);
        if (!back.ok() || back.image.size() != QSize(kPanelWidth, kPanelHeight)) {
            std::fprintf(stderr, "make-panels: %s does not load back (error %d)\n", qPrintable(path),
                         back.error);
            return 1;
        }
        std::printf("%s: %lld bytes, largest palette error %d\n", qPrintable(path),
                    static_cast<long long>(QFileInfo(path).size()),
                    maxDifference(picture, back.image.convertToFormat(QImage::Format_RGB32)));
    }
    return 0;
}
