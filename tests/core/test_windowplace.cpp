// Window places to and from the settings file's units, and where a window
// with a stored place goes among the screens.
#include "platform/core/WindowPlace.h"

#include <QTest>
#include <limits>

using namespace q58;

namespace {
// Checks the conversion between pixels and stored units, 15 to a pixel, and the rules that bring a
// window back onto a screen. The two limits here are the ends of the 32-bit range that stored
// units must stay within. placeOnScreens picks among several screens and leaves a window alone
// while enough of it shows; keptOnScreen takes one screen and brings the window wholly onto it
// where it fits. All are plain functions on numbers and rectangles, tested from tables.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
} // namespace

class TestWindowPlace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void units_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("units");
        QTest::newRow("origin") << 0 << 0;
        QTest::newRow("on screen") << 640 << 9600;
        QTest::newRow("left of the screen") << -30 << -450;
        // 2147483647 / 15 is 143165576, which gives 2147483640 units. One pixel more would pass
        // the 32-bit limit, so the next row expects the limit itself.
        QTest::newRow("largest that fits") << kMax / 15 << kMax / 15 * 15;
        QTest::newRow("held at the top") << kMax / 15 + 1 << kMax;
        QTest::newRow("held at the bottom") << std::numeric_limits<int>::min() << kMin;
    }
    void units()
    {
        QFETCH(int, pixels);
        QFETCH(int, units);
        QCOMPARE(pixelsToUnits(pixels), units);
    }

    void pixelsFromEveryUnit()
    {
        // Units between two pixels go to the nearest: 457 / 15 is 30.47 and gives 30, while 8 / 15
        // is 0.53 and gives 1. The lower limit, at -143165576.53, therefore rounds away from zero.
        QCOMPARE(pixelsFromUnits(457), 30);
        QCOMPARE(pixelsFromUnits(8), 1);
        QCOMPARE(pixelsFromUnits(kMax), 143165576);
        QCOMPARE(pixelsFromUnits(kMin), -143165577);
    }

    void place_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QPoint>("placed");
        const QList<QRect> one{{0, 0, 1280, 1024}};
        const QList<QRect> two{{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
        const QSize panel(711, 344);
        QTest::newRow("on screen stays") << QRect({100, 200}, panel) << one << QPoint(100, 200);
        // 111 by 44 pixels still show, since -600 + 711 is 111 and -300 + 344 is 44; that is
        // enough to leave the window where it is.
        QTest::newRow("partly off, grabbable, stays")
            << QRect({-600, -300}, panel) << one << QPoint(-600, -300);
        // Only 20 pixels show, so the window moves left until its right edge meets the screen's:
        // 1280 - 711 is 569.
        QTest::newRow("a sliver shows: brought in") << QRect({1260, 10}, panel) << one << QPoint(569, 10);
        QTest::newRow("far right") << QRect({143165577, 40}, panel) << one << QPoint(569, 40);
        QTest::newRow("far above left") << QRect({-143165577, -143165577}, panel) << one << QPoint(0, 0);
        QTest::newRow("below, x kept") << QRect({300, 5000}, panel) << one << QPoint(300, 680);
        QTest::newRow("on the second screen stays") << QRect({2000, 500}, panel) << two << QPoint(2000, 500);
        // Brought to the right edge of the second screen, 1280 + 1920 - 711 = 2489; y already fits
        // and stays.
        QTest::newRow("nearest is the second") << QRect({9000, 100}, panel) << two << QPoint(2489, 100);
        QTest::newRow("nearest is the first") << QRect({-9000, 2000}, panel) << two << QPoint(0, 680);
        // It cannot fit, so its top-left corner goes to the screen's.
        QTest::newRow("larger than the screen") << QRect(-5000, -5000, 2000, 1500) << one << QPoint(0, 0);
        QTest::newRow("no screen at all") << QRect({-5000, 7}, panel) << QList<QRect>() << QPoint(-5000, 7);
    }
    void place()
    {
        QFETCH(QRect, frame);
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, placed);
        QCOMPARE(placeOnScreens(frame, screens), placed);
    }

    // A window grown from its top-left corner goes back wholly onto the
    // screen it was on, moved no further than that takes.
    void keptOnItsScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("kept");
        const QRect small(0, 0, 1280, 1024);
        const QRect wide(0, 0, 1920, 1200);
        QTest::newRow("within stays") << QRect(100, 100, 711, 344) << small << QPoint(100, 100);
        // Only x moves, to 1280 - 600 = 680; the bottom edge at 824 + 200 = 1024 fits exactly.
        QTest::newRow("widened at the bottom-right")
            << QRect(921, 824, 600, 200) << small << QPoint(680, 824);
        QTest::newRow("2x below the bottom") << QRect(100, 650, 1422, 688) << wide << QPoint(100, 512);
        // Each direction is settled by itself: 1422 is wider than 1280, so x is 0, while the
        // height fits and y becomes 1024 - 688 = 336.
        QTest::newRow("wider than the screen") << QRect(100, 650, 1422, 688) << small << QPoint(0, 336);
        QTest::newRow("larger than the screen") << QRect(300, 200, 2133, 1032) << small << QPoint(0, 0);
        QTest::newRow("a second screen's right edge")
            << QRect(2900, 100, 600, 200) << QRect(1280, 0, 1920, 1080) << QPoint(2600, 100);
        QTest::newRow("a screen left of the first")
            << QRect(-2000, 50, 600, 200) << QRect(-1920, 0, 1920, 1080) << QPoint(-1920, 50);
    }
    void keptOnItsScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, screen);
        // QTEST reads the expected value from the "kept" column itself, so that column needs no
        // QFETCH.
        QTEST(keptOnScreen(frame, screen), "kept");
    }
};

QTEST_APPLESS_MAIN(TestWindowPlace)
#include "test_windowplace.moc"
