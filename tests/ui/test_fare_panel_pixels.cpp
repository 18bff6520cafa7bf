// The fare panel's pixels in the states it is seen in, at every size it is
// shown: each magnification is the 1x picture in exact blocks, and the 1x
// picture itself is pinned by a hash.
//
// The hashes were recorded from the panel as it looked when this test was
// written (fonts from tools/install-deps.sh). They change only with a
// deliberate change of the panel's look: a refactoring of how the panel is
// drawn must leave every one of them as it is.
#include "OffscreenScreens.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "panel/FarePanelZoom.h"
#include "panel/core/Backlight.h"
#include "panel/core/FareFrame.h"
#include "panel/core/PanelScale.h"
#include "platform/Fonts.h"
#include "platform/WindowShape.h"
#include "settings/core/Options.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

namespace {

constexpr QSize kPanel{711, 344};
// The screen full screen goes to (set up in main): twice the panel fits.
constexpr QSize kScreen{1920, 1080};

QImage grabOf(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QByteArray hashOf(const QImage& image)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)),
                                    qsizetype(image.width()) * 4));
    return hash.result().toHex();
}

// one magnified n times, each pixel a block of n x n, placed at origin on a
// black picture of size area; pixels outside shape (1x) are black too.
QImage magnified(const QImage& one, int n, QSize area, QPoint origin, const QRegion& shape)
{
    QImage big(area, QImage::Format_RGB32);
    big.fill(Qt::black);
    for (int y = 0; y < one.height() * n; ++y) {
        auto* row = reinterpret_cast<QRgb*>(big.scanLine(origin.y() + y));
        const auto* from = reinterpret_cast<const QRgb*>(one.constScanLine(y / n));
        for (int x = 0; x < one.width() * n; ++x)
            if (shape.contains(QPoint(x / n, y / n))) row[origin.x() + x] = from[x / n];
    }
    return big;
}

// region (1x) magnified n times.
QRegion magnifiedRegion(const QRegion& region, int n)
{
    QRegion out;
    for (const QRect& r : region)
        out += QRect(r.topLeft() * n, r.size() * n);
    return out;
}

QImage blackened(QImage image, const QRegion& region)
{
    QPainter p(&image);
    for (const QRect& r : region)
        p.fillRect(r, Qt::black);
    return image;
}

QString firstDifference(const QImage& want, const QImage& got)
{
    if (want.size() != got.size()) return QStringLiteral("size %1x%2").arg(got.width()).arg(got.height());
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (want.pixel(x, y) != got.pixel(x, y))
                return QStringLiteral("differs at %1,%2: %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y), 8, 16)
                    .arg(want.pixel(x, y), 8, 16);
    return {};
}

// The look the options give the panel, with the backlight in state
// (0 OFF, 1 ON1, 2 ON2).
void applyLook(FarePanel& panel, const Options& options, int state)
{
    const QImage face = panel.builtInPictures()[0];
    panel.setBuiltInPictures({face, face, face});
    panel.setLook(options);
    panel.showBacklight(backlight::decide(int16_t(state), backlight::fromOptions(options)), nullptr);
}

// A picture smaller than the panel, so the grey around it shows as well.
QImage userPicture()
{
    QImage picture(400, 250, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 5) & 0xFF, (y * 3) & 0xFF, ((x + y) * 7) & 0xFF));
    return picture;
}

FareFrame faresFrame(bool lateNight)
{
    FareFrame frame;
    for (int s = 1; s <= 40; ++s) {
        const int fare = 100 + 10 * ((s * 7) % 23);
        frame.slots[size_t(s)] = lateNight ? 2 * fare : fare;
    }
    frame.slots[39] = QStringLiteral(" ");
    frame.slots[40] = QVariant();
    frame.name.text = QStringLiteral("市役所前");
    return frame;
}

// The lamp test: not run, running, or run and ended.
constexpr int kNoLampTest = 0;
constexpr int kLampTestOn = 1;
constexpr int kLampTestEnded = 2;

} // namespace

Q_DECLARE_METATYPE(Options)
Q_DECLARE_METATYPE(FareFrame)

class TestFarePanelPixels : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        installFontSubstitutes();
        QVERIFY(m_dir.isValid());
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), kScreen);
    }

    void pixels_data()
    {
        QTest::addColumn<Options>("look");
        QTest::addColumn<int>("backlight");
        QTest::addColumn<FareFrame>("frame");
        QTest::addColumn<int>("lampTest");
        QTest::addColumn<int>("scrollMs");    // how long the name has scrolled
        QTest::addColumn<bool>("afterFares"); // late-night fares shown first
        QTest::addColumn<QByteArray>("hash");

        const Options plain;
        FareFrame start;
        for (int s = 1; s <= 40; ++s)
            start.slots[size_t(s)] = 0;
        QTest::newRow("start") << plain << 0 << start << kNoLampTest << 0 << false
                               << QByteArray(
                                      "3b339c2d290525b1a26873663173217c2a88e1b292d777eb9eddf9db5f907b35");

        FareFrame selecting = start;
        selecting.name.text = QStringLiteral("系統選別中");
        QTest::newRow("lamp test") << plain << 0 << selecting << kLampTestOn << 0 << false
                                   << QByteArray(
                                          "1b5a2739a3d3c6a2d3d23ac3c5b1a6266acf999f9df2e870be51a798e5515272");

        Options numbered = plain;
        numbered.ticketLabels.scheme = 3;
        numbered.ticketLabels.leadingZero = 1;
        numbered.ticketLabels.colourByBacklight = {0xFFFFFF, 0x40A0FF, 0xC0FFC0};
        numbered.digitColours = {0x202020, 0x303848, 0x00C0FF};
        QTest::newRow("fares, numbered labels, ON1")
            << numbered << 1 << faresFrame(false) << kNoLampTest << 0 << false
            << QByteArray("1b7db439c302efc6bd137f367707a3327b0903e1ededdc323abb2fc29ccad226");

        // Every slot 0 at its end, whatever the frame showed before.
        QTest::newRow("after the lamp test")
            << plain << 0 << faresFrame(false) << kLampTestEnded << 0 << false
            << QByteArray("b55d3b72413a11206cf6ec282567543551f7ddf236ee5e66f94839c57bea8fb4");

        QTest::newRow("late-night fares")
            << plain << 0 << faresFrame(true) << kNoLampTest << 0 << false
            << QByteArray("f688abd17b2799757445eacf4adc357c92b88a1aa2a91ec4db3e17542911e6d7");

        Options prefixed = plain;
        prefixed.stopName.prefixMode = 1;
        prefixed.stopName.font = 1;
        prefixed.stopName.bold = 1;
        prefixed.stopName.prefixColour = 0x4080FF;
        FareFrame scrolling = faresFrame(false);
        scrolling.name.text = QStringLiteral("県立中央病院前北口バスターミナル");
        scrolling.name.prefixMode = 1;
        QTest::newRow("next-is name mid-scroll")
            << prefixed << 0 << scrolling << kNoLampTest << 3000 << false
            << QByteArray("48e7450726a1e9bd1ae23a52addeb38902202e02b6c6d3befd39bcef78cfd533");

        // Slots a frame has no value for are blanked, whatever they showed.
        FareFrame partly = faresFrame(false);
        for (int s = 1; s < 12; ++s)
            partly.slots[size_t(s)] = QVariant();
        QTest::newRow("fares, then slots without a value")
            << plain << 0 << partly << kNoLampTest << 0 << true
            << QByteArray("2fa0341b3dda6b5ae60f3f2d24c5ac926ffba6a0e666a0d3a1810cc71057cfaf");

        // As the trip clears: every segment dark, no name.
        FareFrame cleared = faresFrame(false);
        cleared.cleared = true;
        cleared.name = {QString(), cleared.name.prefixMode, cleared.name.generation + 1};
        QTest::newRow("display cleared")
            << plain << 0 << cleared << kNoLampTest << 0 << false
            << QByteArray("3b339c2d290525b1a26873663173217c2a88e1b292d777eb9eddf9db5f907b35");

        Options pictured = plain;
        const QString file = m_dir.filePath(QStringLiteral("panel.bmp"));
        QVERIFY(userPicture().save(file, "BMP"));
        pictured.panelPictures.mode = {kOptionCleared, kOptionSelected};
        pictured.panelPictures.byBacklight[2] = {kOptionCleared, kOptionSelected};
        pictured.panelPictures.userFiles[2] = file;
        QTest::newRow("user picture at ON2")
            << pictured << 2 << faresFrame(false) << kNoLampTest << 0 << false
            << QByteArray("07fc1fda9c720510a85de24b778bbe393c92a44a6c4cf02d4952cc706e546083");
    }
    void pixels()
    {
        QFETCH(Options, look);
        QFETCH(int, backlight);
        QFETCH(FareFrame, frame);
        QFETCH(int, lampTest);
        QFETCH(int, scrollMs);
        QFETCH(bool, afterFares);
        QFETCH(QByteArray, hash);

        FarePanel panel;
        panel.applyRoundShape();
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        int64_t now = 0;
        panel.panelImage().setScrollClock([&now] { return now; });
        applyLook(panel, look, backlight);
        if (afterFares) panel.showFrame(faresFrame(true));
        panel.showFrame(frame);
        if (lampTest != kNoLampTest) panel.showLampTest(true);
        if (lampTest == kLampTestEnded) panel.showLampTest(false);
        for (int ms = 1; ms <= scrollMs; ++ms) {
            now = int64_t(ms) * 1'000'000;
            panel.panelImage().runDueScrollPasses();
        }
        if (scrollMs > 0) QVERIFY(panel.panelImage().stopName().isScrolling());
        QCoreApplication::processEvents();

        const QImage one = grabOf(panel);
        QCOMPARE(one.size(), kPanel);
        if (qEnvironmentVariableIsSet("Q58_PIXELS_OUT"))
            one.save(QDir(qEnvironmentVariable("Q58_PIXELS_OUT"))
                         .filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png")));
        QCOMPARE(hashOf(one), hash);

        // Outside the rounded corners nothing shows: the window is cut there.
        const QRegion shape = roundRectRegion(0, 0, kPanel.width(), kPanel.height(), 3, 3);
        FarePanelZoom scaler(panel);
        for (const int n : {2, 3}) {
            scaler.setScale(n);
            QCoreApplication::processEvents();
            const QRegion outside = QRegion(QRect(QPoint(), kPanel * n)) - magnifiedRegion(shape, n);
            QCOMPARE(
                firstDifference(magnified(one, n, kPanel * n, {}, shape), blackened(grabOf(panel), outside)),
                QString());
        }

        // Full screen: centred on black, the rounded corners black as well.
        scaler.showFullScreenOn(QGuiApplication::primaryScreen());
        QCoreApplication::processEvents();
        const int n = scaler.shownScale();
        QCOMPARE(n, 2);
        const QPoint origin = panelscale::centredOrigin(kScreen, kPanel * n);
        QCOMPARE(firstDifference(magnified(one, n, kScreen, origin, shape), grabOf(panel)), QString());

        scaler.setScale(1);
        QCoreApplication::processEvents();
        QCOMPARE(hashOf(grabOf(panel)), hash);
        // The test's clock is going out of scope.
        panel.panelImage().setScrollClock({});
    }
};

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!test::useOneOffscreenScreen(kScreen, dir)) return 2;
    QApplication app(argc, argv);
    TestFarePanelPixels test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fare_panel_pixels.moc"
