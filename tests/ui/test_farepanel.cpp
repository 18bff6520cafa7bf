// The fare panel window: slot style editing, the stored position, the clock,
// the stop-name display's place and colours, and dragging by the background.
#include "AppFixture.h"
#include "FakeModal.h"
#include "PanelDrag.h"
#include "QuietProgram.h"
#include "app/ControlPanel.h"
#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "panel/core/SlotGrid.h"
#include "settings/core/IniRecords.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace q58;

namespace {

} // namespace

// Qt Test calls each function once per row of the table its _data partner fills, or once if it has
// none. Every run builds its own panel, so no position, style or value carries over between rows;
// only m_program is shared.
class TestFarePanel : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;

private Q_SLOTS:
    // A failed check here makes Qt Test skip all the test functions, so none of them runs without
    // the started program.
    void initTestCase() { QVERIFY(m_program.start()); }

    void slotStyle_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    // A double-click on one slot asks for a style, and the answer must reach all 40 slots without
    // touching their values. When cancelled, every style field has to stay 0.
    void slotStyle()
    {
        QFETCH(bool, accept);
        test::AppFixture app;
        FarePanel& panel = app.farePanel();
        ControlPanel& ctl = app.controlPanel();
        FareFrame frame;
        // Every third slot gets seven times its number, such as 21 in slot 3 and 273 in slot 39;
        // the others get 0, the value a zero mode is about.
        for (int s = 1; s <= 40; ++s)
            frame.slots[size_t(s)] = s % 3 == 0 ? QVariant(s * 7) : QVariant(0);
        // Text with leading zeros replaces the 84 the loop put here. It must still be this text
        // afterwards, not the number 12.
        frame.slots[12] = QStringLiteral("00012");
        panel.showFrame(frame);

        test::FakeModal modal;
        bool disabledMeanwhile = false;
        // With no answer queued the request counts as cancelled. The lambda then never runs and
        // disabledMeanwhile stays false, which is why it is compared with accept below.
        if (accept)
            modal.digitAnswers.push_back([&](DigitDialogValues& v) {
                // Read inside the answer because the control panel is disabled only while the
                // request is open; it has to be enabled again once the double-click returns.
                disabledMeanwhile = !ctl.isEnabled();
                v.zeroMode = 1;
                v.shift = 1;
                v.fillZero = 2;
                return 1;
            });
        QTest::mouseDClick(&panel, Qt::LeftButton, {}, slotgrid::slotRect(7).center());
        QCOMPARE(modal.digitRequests, 1);
        QVERIFY(ctl.isEnabled());
        QCOMPARE(disabledMeanwhile, accept);

        for (int s = 1; s <= 40; ++s) {
            const SegmentDisplay& d = panel.panelImage().slot(s);
            QCOMPARE(d.zeroMode(), int16_t(accept ? 1 : 0));
            QCOMPARE(d.shift(), int16_t(accept ? 1 : 0));
            QCOMPARE(d.fillZero(), int16_t(accept ? 2 : 0));
            const QVariant kept =
                s == 12 ? QVariant(QStringLiteral("00012")) : (s % 3 == 0 ? QVariant(s * 7) : QVariant(0));
            QCOMPARE(d.value(), kept);
            // Drawn in the new style: as a fresh digit given that style and value.
            SegmentDisplay fresh;
            // Comparing with a newly built display catches a slot that stores the new style but
            // still holds the picture drawn in the old one.
            fresh.setPlaces(d.places());
            fresh.setDigitSize(d.digitSize());
            fresh.setDigitStyle(d.digitStyle());
            fresh.setShift(d.shift());
            fresh.setFillZero(d.fillZero());
            fresh.setZeroMode(d.zeroMode());
            fresh.setValue(kept);
            QCOMPARE(d.image(), fresh.image());
        }
    }

    void formInfo_data()
    {
        QTest::addColumn<QPoint>("pixels");
        QTest::addColumn<QPoint>("units");
        QTest::newRow("origin") << QPoint(0, 0) << QPoint(0, 0);
        // One pixel is 15 units: 123 * 15 = 1845 and 45 * 15 = 675. Positions left of the screen
        // keep their sign, so -20 becomes -300.
        QTest::newRow("123, 45") << QPoint(123, 45) << QPoint(1845, 675);
        QTest::newRow("left of the screen") << QPoint(-20, 600) << QPoint(-300, 9000);
    }
    void formInfo()
    {
        QFETCH(QPoint, pixels);
        QFETCH(QPoint, units);
        test::AppFixture app;
        FarePanel& panel = app.farePanel();
        panel.move(pixels);
        StoredWindowPlace stored;
        panel.storedPlace(stored);
        QCOMPARE(QPoint(stored.left, stored.top), units);

        // Away from every row's position, so that only restorePlace can bring the panel back.
        panel.move(300, 300);
        panel.restorePlace(stored);
        QCOMPARE(panel.pos(), pixels);
        // Units between two pixels go to the nearer one.
        stored.left = units.x() + 7;
        // Of 15 units to a pixel, 7 is less than half and 8 more. From 1845 and 675 this gives
        // 1852, still pixel 123, and 667, which is pixel 44 instead of 45.
        stored.top = units.y() - 8;
        panel.restorePlace(stored);
        QCOMPARE(panel.pos(), pixels + QPoint(0, -1));
    }

    void clock_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::newRow("09:05") << QTime(9, 5, 30) << 9 << 5;
        QTest::newRow("midnight") << QTime(0, 0, 0) << 0 << 0;
        // Seconds are dropped, not rounded: 59 of them must not carry the display over to
        // midnight.
        QTest::newRow("23:59") << QTime(23, 59, 59) << 23 << 59;
    }
    void clock()
    {
        QFETCH(QTime, now);
        QFETCH(int, hours);
        QFETCH(int, minutes);
        test::AppFixture app;
        FarePanel& panel = app.farePanel();
        QVERIFY(!panel.clockRunning());
        panel.setTimeSource([now] { return now; });
        // The timer's tick is the handler.
        auto* const timer = panel.findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer);
        // timeout is a private signal that outside code cannot emit directly, so it is invoked by
        // name. The handler has run by the time the call returns.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCOMPARE(panel.panelImage().clockDigit(0).value().toInt(), hours);
        QCOMPARE(panel.panelImage().clockDigit(1).value().toInt(), minutes);
    }

    void nameDisplay()
    {
        test::AppFixture app;
        FarePanel& panel = app.farePanel();
        QCOMPARE(panel.panelImage().stopName().geometry(), QRect(159, 18, 432, 56));
        QCOMPARE(panel.panelImage().stopName().backColour(), 4210752);
        QCOMPARE(panel.panelImage().stopName().dotColour(), 8438015);
    }

    // Only a left press on the bare background moves the window.
    void drag_data()
    {
        QTest::addColumn<QPoint>("at"); // in the panel
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("moves");
        QTest::newRow("background") << QPoint(20, 100) << Qt::LeftButton << true;
        // Same point as the row above, so only the button can make the difference.
        QTest::newRow("background, right button") << QPoint(20, 100) << Qt::RightButton << false;
        QTest::newRow("fare slot 1") << QPoint(60, 140) << Qt::LeftButton << false;
        QTest::newRow("fare slot 40") << QPoint(650, 300) << Qt::LeftButton << false;
        QTest::newRow("ticket label 1") << QPoint(70, 115) << Qt::LeftButton << false;
        QTest::newRow("stop-name display") << QPoint(300, 40) << Qt::LeftButton << false;
    }
    void drag()
    {
        QFETCH(QPoint, at);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, moves);
        FarePanel panel;
        panel.move(100, 80);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The panel finds what lies under the press.
        if (!moves && button == Qt::LeftButton) QVERIFY(panel.onPart(at));
        const QPoint by(30, 20);
        QCOMPARE(test::dragWindow(panel, button, at, by), moves ? by : QPoint());
    }

    // A click whose press and release come together (a scripted click, a
    // tap on a touchpad) leaves the window where it is: it does not follow
    // the pointer afterwards, and the next drag is not eaten.
    void clickWithoutMoveLeavesThePanel()
    {
        FarePanel panel;
        panel.move(100, 80);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QPoint background(20, 100);
        // On a part the click would not start a drag at all, and the checks below would pass
        // without testing anything.
        QVERIFY(panel.onBackground(background));
        QTest::mouseClick(&panel, Qt::LeftButton, {}, background);
        // No button is held here. A drag still pending from the click would shift the panel by
        // this move.
        QTest::mouseMove(&panel, background + QPoint(50, 40));
        QCOMPARE(panel.pos(), QPoint(100, 80));
        QCOMPARE(test::dragWindow(panel, Qt::LeftButton, background, QPoint(-10, 15)), QPoint(-10, 15));
        // Moves once the button is up do not take the window along.
        QTest::mouseMove(&panel, background + QPoint(60, 60));
        // The drag alone accounts for this place: 100 - 10 and 80 + 15.
        QCOMPARE(panel.pos(), QPoint(90, 95));
    }
};

QTEST_MAIN(TestFarePanel)
#include "test_farepanel.moc"
