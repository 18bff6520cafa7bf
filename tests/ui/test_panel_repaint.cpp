// The fare panel window repaints only what a step changed: after every step
// what the window holds must be what a full repaint of it draws, at 1x,
// magnified and full screen.
#include "OffscreenScreens.h"
#include "QuietProgram.h"
#include "RouteFixture.h"
#include "panel/FarePanelZoom.h"

#include <QScreen>
#include <QTest>

using namespace q58;
using test::Trip;

namespace {

// Twice the panel fits, so full screen is magnified.
constexpr QSize kScreen{1920, 1080};

// What the window system holds for the window: the pixels painted so far.
QImage windowContents(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage fullRepaint(QWidget& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString firstDifference(const QImage& want, const QImage& got)
{
    if (want.size() != got.size()) return QStringLiteral("size %1x%2").arg(got.width()).arg(got.height());
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (want.pixel(x, y) != got.pixel(x, y)) return QStringLiteral("differs at %1,%2").arg(x).arg(y);
    return {};
}

enum class Size { One, Two, FullScreen };

} // namespace

Q_DECLARE_METATYPE(Size)

class TestPanelRepaint : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_program.start()); }

    void stepsRepaintAsAWhole_data()
    {
        QTest::addColumn<Size>("size");
        QTest::newRow("1x") << Size::One;
        QTest::newRow("2x") << Size::Two;
        QTest::newRow("full screen") << Size::FullScreen;
    }
    void stepsRepaintAsAWhole()
    {
        QFETCH(Size, size);
        Trip trip;
        // Names of changing length and fares of changing width, so each
        // step changes a different set of places.
        std::vector<test::Hy3Row> rows = test::numberedRows(45);
        for (size_t r = 0; r < rows.size(); r += 3)
            rows[r].name = QStringLiteral("市役所前駅東口").left(int(1 + r % 7));
        for (size_t r = 0; r < rows.size(); r += 4)
            rows[r].cells.fill(int16_t(r % 8 == 0 ? 0 : 90));
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 45, rows));
        FarePanel& panel = trip.panel();
        // The program attaches one at start; the panel owns it.
        FarePanelZoom& zoom = *new FarePanelZoom(panel);
        if (size == Size::Two) zoom.setScale(2);
        if (size == Size::FullScreen) zoom.showFullScreenOn(nullptr);
        trip.resetTo(QStringLiteral("12"), QStringLiteral("1"));
        QCoreApplication::processEvents();
        QCOMPARE(firstDifference(fullRepaint(panel), windowContents(panel)), QString());

        for (int step = 1; step <= 60; ++step) {
            // Mostly forward, now and then back.
            trip.ctl().stepClicked(step % 5 == 0 ? 0 : 1);
            QCoreApplication::processEvents();
            const QString difference = firstDifference(fullRepaint(panel), windowContents(panel));
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("step %1: %2").arg(step).arg(difference)));
        }
        if (size == Size::FullScreen) QCOMPARE(zoom.shownScale(), 2);
    }
};

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!test::useOneOffscreenScreen(kScreen, dir)) return 2;
    QApplication app(argc, argv);
    TestPanelRepaint test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_panel_repaint.moc"
