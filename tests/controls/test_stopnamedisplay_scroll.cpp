// Scrolling of the stop-name display, driven pass by pass from a clock the
// test advances.
#include "controls/StopNameDisplay.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"

#include <QTest>

using namespace q58;

namespace {

const QString kLong = QStringLiteral("市立総合医療センター前東口バス乗り場"); // 18 cells, 972 px
const QString kShort = QStringLiteral("駅前");

struct Scroll
{
    StopNameDisplay c;
    int64_t now = 0;

    explicit Scroll(int speed = 200, int wait = 1500)
    {
        c.setScrollClock([this] { return now; });
        c.setSpeed(int16_t(speed));
        c.setScrollPause(wait);
    }
    // Lets time pass one millisecond at a time, as the timer does.
    void advance(int ms)
    {
        for (int i = 0; i < ms; ++i) {
            now += 1'000'000;
            c.runDuePasses();
        }
    }
    // Advances until the name has left on the left and starts over at the
    // right; returns the milliseconds it took, or -1.
    int untilWrap(int limitMs = 100000)
    {
        int previous = c.canvasLeft();
        for (int ms = 1; ms <= limitMs; ++ms) {
            advance(1);
            if (c.canvasLeft() > previous) return ms;
            previous = c.canvasLeft();
        }
        return -1;
    }
    bool windowBlank()
    {
        const QImage shot = c.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A host composing the display itself sees the same.
        if (c.image() != shot) return false;
        const QRgb back = toQColor(c.backColour()).rgb();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != back) return false;
        return true;
    }
};

} // namespace

class TestStopNameScroll : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }

    void longNameStartsHiddenAndEnters()
    {
        Scroll s;
        s.c.setStopName(kLong);
        QVERIFY(s.c.isScrolling());
        QCOMPARE(s.c.canvasWidth(), 18 * 54);
        // The first pass has run: the whole part of 200 / 200.
        QCOMPARE(s.c.canvasLeft(), 431);
        s.advance(10);
        QCOMPARE(s.c.canvasLeft(), 411);
    }

    // Where the canvas stands after some milliseconds at a speed.
    void passRate_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("left");
        QTest::newRow("5: 0.025 px per ms") << 5 << 400 << 422;
        QTest::newRow("300: 2.5 px per ms") << 300 << 100 << 181;
        QTest::newRow("2000: 20 px per ms") << 2000 << 20 << 22;
        QTest::newRow("0 runs as 1") << 0 << 1000 << 427;
        QTest::newRow("-200 moves right") << -200 << 100 << 633;
    }
    void passRate()
    {
        QFETCH(int, speed);
        QFETCH(int, ms);
        Scroll s(speed);
        s.c.setStopName(kLong);
        s.advance(ms);
        QTEST(s.c.canvasLeft(), "left");
    }

    void speedZeroBecomesOneWhenAScrollStarts()
    {
        Scroll s(0);
        s.c.setStopName(kShort);
        QCOMPARE(s.c.speed(), int16_t(0));
        s.c.setStopName(kLong);
        QCOMPARE(s.c.speed(), int16_t(1));
    }

    void pauseAfterEachPass_data()
    {
        QTest::addColumn<int>("wait");
        QTest::newRow("700 ms") << 700;
        QTest::newRow("none") << 0;
        QTest::newRow("negative means none") << -5;
    }
    void pauseAfterEachPass()
    {
        QFETCH(int, wait);
        Scroll s(2000, wait);
        s.c.show();
        s.c.setStopName(kLong);
        // 20 px per pass over 432 + 972 px: pass 71 comes at 70 ms.
        QCOMPARE(s.untilWrap(), 70);
        int paused = 0;
        while (s.c.canvasLeft() == 432 && paused < 5000) {
            QVERIFY(s.windowBlank());
            s.advance(1);
            ++paused;
        }
        QCOMPARE(paused, std::max(wait, 0));
        QCOMPARE(s.c.canvasLeft(), 412);
        // And the next crossing takes as long as the first.
        QCOMPARE(s.untilWrap(), 70);
    }

    void newNameEndsTheScroll()
    {
        Scroll s;
        s.c.setStopName(kLong);
        s.advance(50);
        QVERIFY(s.c.canvasLeft() < 400);
        s.c.setStopName(kShort);
        QVERIFY(!s.c.isScrolling());
        QCOMPARE(s.c.canvasLeft(), 0);
        QCOMPARE(s.c.canvasWidth(), 432);
        s.advance(100);
        QCOMPARE(s.c.canvasLeft(), 0);
    }

    void newNameDuringThePauseShowsAtOnce()
    {
        Scroll s(2000, 3000);
        s.c.setStopName(kLong);
        QVERIFY(s.untilWrap() > 0);
        s.advance(100);
        QCOMPARE(s.c.canvasLeft(), 432);
        s.c.setStopName(kShort);
        QCOMPARE(s.c.canvasLeft(), 0);
        QVERIFY(!s.c.isScrolling());
    }

    void newLongNameScrollsOnItsOwn()
    {
        Scroll s;
        s.c.setStopName(kLong);
        s.advance(100);
        s.c.setStopName(kLong + kShort);
        QVERIFY(s.c.isScrolling());
        QCOMPARE(s.c.canvasWidth(), 20 * 54);
        QCOMPARE(s.c.canvasLeft(), 431);
        // One scroll only: still 2 px per pass.
        s.advance(10);
        QCOMPARE(s.c.canvasLeft(), 411);
    }

    void emptyNameKeepsTheScrollMoving()
    {
        Scroll s(2000, 200);
        s.c.show();
        s.c.setStopName(kLong);
        s.advance(5);
        s.c.setStopName(QString());
        QVERIFY(s.c.isScrolling());
        const int before = s.c.canvasLeft();
        s.advance(5);
        QCOMPARE(s.c.canvasLeft(), before - 100);
        // The blank canvas goes on through its passes and pauses.
        QVERIFY(s.untilWrap() > 0);
        s.advance(200);
        QVERIFY(s.c.canvasLeft() < 432);
        QVERIFY(s.windowBlank());
        QVERIFY(s.c.isScrolling());
        s.c.setStopName(kShort);
        QVERIFY(!s.c.isScrolling());
        QCOMPARE(s.c.canvasLeft(), 0);
    }

    void emptyNameStartsNoScroll()
    {
        Scroll s;
        s.c.setStopName(QString());
        QVERIFY(!s.c.isScrolling());
        QCOMPARE(s.c.canvasLeft(), 0);
    }

    void negativeSpeedNeverWraps()
    {
        Scroll s(-2000);
        s.c.setStopName(kLong);
        int previous = s.c.canvasLeft();
        for (int i = 0; i < 200; ++i) {
            s.advance(10);
            QVERIFY(s.c.canvasLeft() > previous);
            previous = s.c.canvasLeft();
        }
        QVERIFY(s.c.isScrolling());
    }

    // A thread held up elsewhere halts the name; it does not race to catch up.
    void heldUpThreadDoesNotRace()
    {
        Scroll s;
        s.c.setStopName(kLong);
        s.now += 5'000'000'000;
        s.c.runDuePasses();
        QVERIFY(s.c.canvasLeft() >= 431 - 2 * 21);
        s.advance(10);
        QVERIFY(s.c.canvasLeft() >= 431 - 2 * 31);
    }

    // With the real clock the event loop's timer drives the passes.
    void timerDrivesTheScroll()
    {
        StopNameDisplay c;
        c.setSpeed(2000);
        c.show();
        c.setStopName(kLong);
        QTRY_VERIFY_WITH_TIMEOUT(c.canvasLeft() < 200, 10000);
        c.setStopName(kShort);
        QCOMPARE(c.canvasLeft(), 0);
    }
};

QTEST_MAIN(TestStopNameScroll)
#include "test_stopnamedisplay_scroll.moc"
