// The fare panel magnified and full screen: the same picture in exact
// blocks, following later changes, slot editing and dragging found through
// the slot grid at every size, the panel's menu and the kept scale; the
// hotkey page of the options dialog with its keys put to work on OK.
#include "AppFixture.h"
#include "FakeModal.h"
#include "PanelDrag.h"
#include "QuietProgram.h"
#include "app/ControlPanel.h"
#include "app/FrameBox.h"
#include "app/HotkeyWiring.h"
#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "panel/FarePanelMenu.h"
#include "panel/FarePanelZoom.h"
#include "panel/core/FareFrame.h"
#include "panel/core/PanelScale.h"
#include "settings/HotkeyPage.h"
#include "settings/HotkeyStore.h"
#include "settings/OptionsDialog.h"
#include "settings/core/IniRecords.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace q58;

namespace {

// The panel's size in pixels at scale 1. A size at scale n is this times n, so 3x is 2133 by 1032.
constexpr QSize kPanel{711, 344};

// Every picture is brought to the same 32-bit format, so that pixel values from different grabs
// compare equal when the colours do. The widget is rendered by grab(), not read off the screen, so
// other windows in front of it do not matter.
QImage grabOf(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Empty when big, from origin on, is one magnified n times, pixel for pixel.
QString blockDifference(const QImage& one, const QImage& big, int n, QPoint origin = {})
{
    // The walk goes over the magnified pixels, and integer division leads each back to its source.
    // With n 3, pixel 7,2 of big must equal pixel 2,0 of one, as must the rest of the block from
    // 6,0 to 8,2. From origin on, big must hold n times the size of one; what lies beyond that is
    // not looked at.
    for (int y = 0; y < one.height() * n; ++y)
        for (int x = 0; x < one.width() * n; ++x)
            if (big.pixel(origin + QPoint(x, y)) != one.pixel(x / n, y / n))
                return QStringLiteral("differs at %1,%2").arg(x).arg(y);
    // Callers compare with an empty string, so a failing test prints the coordinates of the first
    // difference.
    return {};
}

// Slot s showing s times ten, and the name.
FareFrame faresNamed(const QString& name)
{
    FareFrame frame;
    // The frame's slots are indexed from 1, so slot 7 shows 70 and slot 40 shows 400. As no two
    // slots share a value, one drawn in another's place changes the picture.
    for (int s = 1; s <= 40; ++s)
        frame.slots[size_t(s)] = s * 10;
    frame.name.text = name;
    return frame;
}

// A shown panel with something on it.
void fill(FarePanel& panel)
{
    // The window has to be exposed and its pending events handled before a test grabs it. A
    // failing QVERIFY in here leaves only this helper; the calling test runs on.
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.showFrame(faresNamed(QStringLiteral("市役所前")));
    panel.panelImage().setNumbering(2, 0);
    QCoreApplication::processEvents();
}

// geometry() is relative to the widget's parent, so the tests take this as a point of the 1x
// picture and multiply it by the scale to find the same spot on the magnified panel.
QPoint centreOf(const QWidget& w)
{
    return w.geometry().center();
}

} // namespace

class TestPanelScale : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;

    // This has to be the file the program itself reads and writes, which scaleKeptForTheNextStart
    // checks against preferencesFilePath().
    QString iniPath() const { return m_program.filePath(QStringLiteral("Q58.ini")); }

private Q_SLOTS:
    // When this fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(m_program.start()); }
    // Runs after each data row too, so a scale or hotkey written by one row is not read by the
    // next. Most tests leave no file, which is why the result of remove() is not checked.
    void cleanup() { QFile::remove(iniPath()); }

    void largestScaleThatFits_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("scale");
        // The scale is the smaller of the two whole quotients: 3840 / 711 gives 5 and 2160 / 344
        // gives 6, so 5.
        QTest::newRow("3840x2160") << QSize(3840, 2160) << 5;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 2;
        // Twice 711 by 344 is exactly 1422 by 688, so a screen of just that size still takes 2x.
        // The two rows after it take one pixel away in one direction each and drop to 1.
        QTest::newRow("exactly 2x") << QSize(1422, 688) << 2;
        QTest::newRow("a pixel short in width") << QSize(1421, 688) << 1;
        QTest::newRow("a pixel short in height") << QSize(1422, 687) << 1;
        QTest::newRow("portrait 1080x1920") << QSize(1080, 1920) << 1;
        // The width quotient is 0 here and both are 0 in the next row, yet the answer stays 1: a
        // scale of 0 would leave no panel.
        QTest::newRow("smaller than the panel") << QSize(640, 480) << 1;
        QTest::newRow("no screen") << QSize(0, 0) << 1;
    }
    void largestScaleThatFits()
    {
        QFETCH(QSize, screen);
        QFETCH(int, scale);
        QCOMPARE(panelscale::largestScaleThatFits(screen, kPanel), scale);
    }

    void magnifiedIsTheSamePictureInBlocks_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("2x") << 2;
        QTest::newRow("3x") << 3;
    }
    void magnifiedIsTheSamePictureInBlocks()
    {
        QFETCH(int, scale);
        test::AppFixture app;
        FarePanel& panel = app.farePanel();
        panel.applyRoundShape();
        fill(panel);
        // The picture, mask and position at 1x are the reference for all that follows, so they are
        // taken before the zoom is attached.
        const QImage one = grabOf(panel);
        const QRegion oneMask = panel.mask();
        const QPoint place = panel.pos();

        FarePanelZoom scaler(panel);
        scaler.setScale(scale);
        QCoreApplication::processEvents();
        QCOMPARE(panel.size(), kPanel * scale);
        QCOMPARE(panel.pos(), place);
        QCOMPARE(blockDifference(one, grabOf(panel), scale), QString());

        // The rounded corners are the 1x ones, magnified.
        const QRegion mask = panel.mask();
        QCOMPARE(mask.boundingRect(), QRect(QPoint(), kPanel * scale));
        // All four corners, some of their neighbours and one point in the middle of the top edge.
        // For each the first and last pixel of its block are tried: at 3x, point 1,0 stands for
        // 3,0 and 5,2.
        for (const QPoint p :
             {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1), QPoint(2, 0), QPoint(710, 0),
              QPoint(709, 1), QPoint(0, 343), QPoint(710, 343), QPoint(355, 0)})
            for (const QPoint inBlock : {QPoint(0, 0), QPoint(scale - 1, scale - 1)})
                QCOMPARE(mask.contains(p * scale + inBlock), oneMask.contains(p));

        // Later changes show too, in the same blocks.
        FareFrame later = faresNamed(QStringLiteral("駅前"));
        later.slots[7] = 987;
        panel.showFrame(later);
        panel.panelImage().setNumbering(3, 1);
        QCoreApplication::processEvents();
        // image() gives the panel's picture at 1x even while the window is magnified, so it can
        // serve as the new reference.
        const QImage changed = panel.image();
        // Without a real change, a magnified view that never repaints would pass the comparison
        // below.
        QVERIFY(changed != one);
        QCOMPARE(blockDifference(changed, grabOf(panel), scale), QString());
        scaler.setScale(1);
        QCOMPARE(panel.size(), kPanel);
        QCOMPARE(grabOf(panel), changed);
        QCOMPARE(panel.mask(), oneMask);
    }

    // Magnified from its top-left corner, the panel stays on its screen: it
    // moves back as far as that takes, to the screen's corner where it is
    // the larger.
    void zoomKeepsThePanelOnItsScreen()
    {
        test::AppFixture app;
        FarePanel& panel = app.farePanel();
        const QRect screen = panel.screen()->availableGeometry();
        // QRect::right() and bottom() are one less than the true edge, hence the + 1. The panel
        // starts 10 pixels from the right and bottom edges, so any magnifying would push it off
        // the screen.
        const QPoint start(screen.right() + 1 - kPanel.width() - 10,
                           screen.bottom() + 1 - kPanel.height() - 10);
        panel.move(start);
        FarePanelZoom scaler(panel);
        for (const int scale : {2, 3}) {
            scaler.setScale(scale);
            const QSize size = kPanel * scale;
            // On a screen 1920 wide starting at 0, the 2x panel is 1422 wide and moves to 498. At
            // 3x it is 2133, wider than the screen, and goes to the left edge. Height is worked
            // out separately in the same way.
            const QPoint expected(
                size.width() > screen.width() ? screen.left() : screen.right() + 1 - size.width(),
                size.height() > screen.height() ? screen.top() : screen.bottom() + 1 - size.height());
            QCOMPARE(panel.pos(), expected);
        }
        scaler.setScale(1);
        // Setting the scale the panel already has, at a place where it fits, must not move it.
        panel.move(start);
        scaler.setScale(1);
        QCOMPARE(panel.pos(), start);
    }

    // A long name scrolls by moving its canvas; the magnified view follows
    // each step.
    void scrollingNameFollows()
    {
        test::AppFixture app;
        FarePanel& panel = app.farePanel();
        fill(panel);
        FarePanelZoom scaler(panel);
        scaler.setScale(2);
        int64_t now = 0;
        // Scroll time now moves only when the test adds to now. The clock holds a reference to
        // that local, so it has to be replaced before the test returns.
        panel.panelImage().setScrollClock([&now] { return now; });
        panel.setScroll(200, panel.panelImage().stopName().scrollPause());
        panel.showFrame(faresNamed(QStringLiteral("県立中央病院前北口バスターミナル")));
        // A name short enough to fit would not scroll, and the rest of the test would have nothing
        // to follow.
        QVERIFY(panel.panelImage().stopName().isScrolling());
        QCoreApplication::processEvents();
        const int startLeft = panel.panelImage().stopName().canvasLeft();
        // Each turn puts the clock on by a fixed step and runs the passes that have come due,
        // stopping at the first move of the canvas. After 2000 turns without one the loop gives
        // up, and the check below fails instead of the test hanging.
        for (int ms = 0; ms < 2000 && panel.panelImage().stopName().canvasLeft() == startLeft; ++ms) {
            now += 1'000'000;
            panel.panelImage().runDueScrollPasses();
        }
        QVERIFY(panel.panelImage().stopName().canvasLeft() != startLeft);
        QCoreApplication::processEvents();
        // The test's clock is going out of scope.
        panel.panelImage().setScrollClock([] { return int64_t(0); });
        // What the view shows is the panel as it is now.
        const QImage shown = grabOf(panel);
        // The 2x picture is grabbed first and the 1x one only after the scale has gone back, so
        // the arguments are the other way round in time from the tests above.
        scaler.setScale(1);
        QCOMPARE(blockDifference(grabOf(panel), shown, 2), QString());
    }

    void doubleClickEditsTheSlotUnderIt()
    {
        test::AppFixture app;
        FarePanel& panel = app.farePanel();
        fill(panel);
        std::array<SlotFormat, 40> formats{};
        // The array counts from 0, so index 6 is slot 7.
        formats[6].shift = 1; // tells slot 7's dialog from the others'
        panel.setSlotFormats(formats);
        FarePanelZoom scaler(panel);
        scaler.setScale(2);

        test::FakeModal modal;
        int16_t shownShift = -1;
        // Stands in for the user at the dialog: it notes what the dialog was opened with, changes
        // the values and returns 1 to accept them.
        modal.digitAnswers.push_back([&](DigitDialogValues& v) {
            shownShift = v.shift;
            v.zeroMode = 1;
            v.shift = 0;
            v.fillZero = 1;
            return 1;
        });
        // slotAt() takes a point of the window as it is shown, at the current scale, not one of
        // the 1x picture.
        QCOMPARE(panel.slotAt(centreOf(panel.panelImage().slot(7)) * 2), 7);
        QTest::mouseDClick(&panel, Qt::LeftButton, {}, centreOf(panel.panelImage().slot(7)) * 2);
        QCOMPARE(modal.digitRequests, 1);
        QCOMPARE(shownShift, int16_t(1));
        // The style accepted for slot 7 goes to all forty slots.
        for (int s = 1; s <= 40; ++s)
            QCOMPARE(panel.panelImage().slot(s).fillZero(), int16_t(1));
        QVERIFY(app.controlPanel().isEnabled());

        // The label above slot 7, in the 2x picture, is not slot 7.
        const QPoint label = centreOf(panel.panelImage().ticketLabel(7)) * 2;
        // 0 means no slot. The double-click on the label must open no dialog, so the count of
        // requests stays at 1.
        QCOMPARE(panel.slotAt(label), 0);
        QTest::mouseDClick(&panel, Qt::LeftButton, {}, label);
        QCOMPARE(modal.digitRequests, 1);
    }

    void dragFromTheBackgroundOnly_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
        QTest::newRow("3x") << 3;
    }
    void dragFromTheBackgroundOnly()
    {
        QFETCH(int, scale);
        FarePanel panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        FarePanelZoom scaler(panel);
        scaler.setScale(scale);
        const QPoint by(12, 7);
        // The starting point grows with the scale but the distance does not: at 3x, 20,20 is
        // pressed at 60,60, and the window still has to move by 12,7, as the mouse did. An empty
        // QPoint means that it stayed where it was.
        const auto drag = [&](QPoint at1x, Qt::MouseButton button) {
            return test::dragWindow(panel, button, at1x * scale, by);
        };
        QCOMPARE(drag(centreOf(panel.panelImage().slot(12)), Qt::LeftButton), QPoint());
        QCOMPARE(drag(centreOf(panel.panelImage().ticketLabel(3)), Qt::LeftButton), QPoint());
        QCOMPARE(drag(centreOf(panel.panelImage().stopName()), Qt::LeftButton), QPoint());
        QCOMPARE(drag(QPoint(20, 20), Qt::RightButton), QPoint());
        QCOMPARE(drag(QPoint(20, 20), Qt::LeftButton), by);
        QCOMPARE(drag(QPoint(700, 100), Qt::LeftButton), by);
    }

    void menuOnTheBackgroundOnly_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << 1;
        QTest::newRow("3x") << 3;
    }
    void menuOnTheBackgroundOnly()
    {
        QFETCH(int, scale);
        test::AppFixture app;
        FarePanel& panel = app.farePanel();
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        FarePanelZoom scaler(panel);
        scaler.setScale(scale);
        QSignalSpy asked(&scaler, &FarePanelZoom::backgroundMenuRequested);
        const auto rightClick = [&](QPoint at1x) {
            const QPoint at = at1x * scale;
            // The event carries the point twice, in the panel's and in screen coordinates.
            // sendEvent() delivers it before returning, so the spy can be read at once.
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, panel.mapToGlobal(at));
            QCoreApplication::sendEvent(&panel, &event);
        };
        rightClick(centreOf(panel.panelImage().slot(30)));
        rightClick(centreOf(panel.panelImage().ticketLabel(30)));
        QCOMPARE(asked.count(), 0);
        rightClick(QPoint(30, 300));
        QCOMPARE(asked.count(), 1);
        // The signal carries the screen position of the click, where a menu can open. At 3x that
        // is the panel's point 90,900.
        QCOMPARE(asked.at(0).at(0).toPoint(), panel.mapToGlobal(QPoint(30, 300) * scale));
    }

    void scaleKeptForTheNextStart_data()
    {
        QTest::addColumn<QString>("stored"); // "" no file
        QTest::addColumn<int>("atStart");
        QTest::newRow("none") << "" << 1;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("out of range") << "4" << 1;
        QTest::newRow("not a number") << "big" << 1;
    }
    void scaleKeptForTheNextStart()
    {
        QFETCH(QString, stored);
        QFETCH(int, atStart);
        // The temporary QSettings is destroyed at the end of the statement and writes the file
        // then, so the value is on disk before the zoom is attached.
        if (!stored.isEmpty()) QSettings(iniPath(), QSettings::IniFormat).setValue("Panel/Scale", stored);
        QCOMPARE(preferencesFilePath(), iniPath());
        {
            // The block is the first run of the program. Its panel is gone at the closing brace,
            // so the panel made later can know the chosen scale only from the file.
            FarePanel panel;
            FarePanelZoom& scaler = attachPanelZoom(panel, preferencesFilePath());
            QCOMPARE(scaler.scale(), atStart);
            QCOMPARE(panel.size(), kPanel * atStart);

            auto* menu = scaler.findChild<FarePanelMenu*>();
            QVERIFY(menu);
            QMenu* popup = menu->menu();
            QVERIFY(popup->findChild<QAction*>(QStringLiteral("panelScale%1").arg(atStart))->isChecked());
            QVERIFY(popup->findChild<QAction*>(QStringLiteral("panelFullScreen0")));
            QVERIFY(!popup->findChild<QAction*>(QStringLiteral("panelLeaveFullScreen")));
            // The choice must differ from the scale at the start, or a trigger that stores nothing
            // could pass: 3 goes to 2, anything else to 3.
            const int chosen = atStart == 3 ? 2 : 3;
            popup->findChild<QAction*>(QStringLiteral("panelScale%1").arg(chosen))->trigger();
            QCOMPARE(scaler.scale(), chosen);
            QCOMPARE(panel.size(), kPanel * chosen);
        }
        // The hotkeys in the same file are left alone.
        KeyBindings keys;
        QVERIFY(keys.bind(HotkeyAction::DataForward, QStringLiteral("F9")));
        // The hotkeys are saved after the scale, and read back after a second zoom has been
        // attached. So neither writer may drop what the other keeps in the file.
        QVERIFY(saveHotkeys(keys, iniPath()));
        FarePanel again;
        FarePanelZoom& scaler = attachPanelZoom(again, preferencesFilePath());
        QCOMPARE(scaler.scale(), atStart == 3 ? 2 : 3);
        QCOMPARE(loadHotkeys(iniPath()), keys);
    }

    void fullScreenCentredOnBlackAndEscapeReturns()
    {
        test::AppFixture app;
        FarePanel& panel = app.farePanel();
        panel.applyRoundShape();
        fill(panel);
        FarePanelZoom scaler(panel);
        scaler.setScale(2);
        // Where the user dragged it, partly off the screen at 2x.
        panel.move(40, 30);
        QCoreApplication::processEvents();
        const QImage one = panel.image();
        const QRegion windowedMask = panel.mask();
        const std::unique_ptr<Hotkeys> keys = startHotkeys(app.windows());
        ControlPanel& ctl = app.controlPanel();
        ctl.show();
        // The tape controls are enabled so that Escape can reach the tape at all; otherwise a
        // count of 0 after the first Escape would prove nothing.
        ctl.tapeGroup->setEnabled(true);
        ctl.tapeStopButton->setEnabled(true);
        QSignalSpy tapeStop(keys->action(HotkeyAction::TapeStop), &QAction::triggered);

        QScreen* screen = QGuiApplication::primaryScreen();
        const QSize area = screen->geometry().size();
        const int n = panelscale::largestScaleThatFits(area, kPanel);
        scaler.showFullScreenOn(screen);
        QCoreApplication::processEvents();
        QVERIFY(scaler.isFullScreen());
        QCOMPARE(scaler.shownScale(), n);
        // The window covers the whole screen, not only the area left free by task bars, and the
        // picture sits in the middle of it.
        QCOMPARE(panel.size(), area);
        QCOMPARE(scaler.restingPosition(), QPoint(40, 30));
        // The settings file keeps the place the window goes back to.
        StoredWindowPlace stored;
        panel.storedPlace(stored);
        // The stored coordinates are pixels times 15, so 40,30 is kept as 600,450. They are those
        // of the window, not of the full screen.
        QCOMPARE(QPoint(stored.left, stored.top), QPoint(40, 30) * 15);
        const QImage shown = grabOf(panel);
        const QPoint origin = panelscale::centredOrigin(area, kPanel * n);
        // The middle of the panel in blocks; black around it and in its corners.
        QCOMPARE(blockDifference(one.copy(4, 4, 703, 336),
                                 shown.copy(QRect(origin + QPoint(4 * n, 4 * n), kPanel * n)), n),
                 QString());
        QCOMPARE(shown.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(origin), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(area.width() - 1, area.height() - 1), qRgb(0, 0, 0));

        // A slot still takes its double-click where it is shown.
        test::FakeModal modal;
        modal.digitAnswers.push_back([](DigitDialogValues&) { return 0; });
        // A point on the full screen is the picture's origin plus the 1x point times n.
        const QPoint at = origin + centreOf(panel.panelImage().slot(40)) * n;
        QCOMPARE(panel.slotAt(at), 40);
        QTest::mouseDClick(&panel, Qt::LeftButton, {}, at);
        QCOMPARE(modal.digitRequests, 1);

        panel.activateWindow();
        // A shortcut is matched against the active window, so the key must not be sent before the
        // panel is active.
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QTest::keyClick(&panel, Qt::Key_Escape);
        QVERIFY(!scaler.isFullScreen());
        // The Escape that ends full screen is used up by it and must not stop the tape as well.
        QCOMPARE(tapeStop.count(), 0);
        QCOMPARE(scaler.shownScale(), 2);
        QCOMPARE(panel.size(), kPanel * 2);
        // The panel returns to the very place it was dragged to, without being pulled back onto
        // the screen as setScale() would do.
        QCOMPARE(panel.pos(), QPoint(40, 30));
        QCOMPARE(panel.mask(), windowedMask);
        // Not full screen, Escape is the tape's again.
        QTest::keyClick(&panel, Qt::Key_Escape);
        QCOMPARE(tapeStop.count(), 1);
    }

    void hotkeyPageIsTheSeventhPage()
    {
        test::FakeModal modal;
        test::AppFixture app;
        OptionsDialog& option = app.optionsDialog();
        const std::unique_ptr<Hotkeys> keys = startHotkeys(app.windows());
        QVERIFY(option.hotkeyPage);
        // The pages count from 0, so index 6 is the seventh.
        QCOMPARE(option.hotkeyPage->parentWidget(), option.pages[6]);
        QCOMPARE(option.pageButtons[6]->text(), QStringLiteral("キー操作"));
        option.show();
        QTest::mouseClick(option.pageButtons[6], Qt::LeftButton);
        QVERIFY(option.hotkeyPage->isVisible());
        // The hotkey page's geometry is relative to its page. Moving it by the page's position
        // puts both rectangles in the same coordinates.
        QVERIFY(option.pages[6]->geometry().contains(
            option.hotkeyPage->geometry().translated(option.pages[6]->pos())));

        // A key another action holds is refused, with the reason.
        QKeySequenceEdit* forward = option.hotkeyPage->editFor(HotkeyAction::DataForward);
        forward->setFocus();
        QTest::keyClick(forward, Qt::Key_Space);
        QCOMPARE(modal.messages.size(), 1);
        QVERIFY(modal.messages.at(0).text.contains(QStringLiteral("放送送り")));
        // The refused key leaves the pending binding as it was.
        QCOMPARE(option.hotkeyPage->pending().key(HotkeyAction::DataForward), QStringLiteral("PgDown"));

        // A free key goes to work on OK, and into the file.
        QTest::keyClick(forward, Qt::Key_F8);
        // The new key is only pending so far; the running hotkeys keep the old one until OK.
        QCOMPARE(keys->bindings().key(HotkeyAction::DataForward), QStringLiteral("PgDown"));
        QTest::mouseClick(option.okButton, Qt::LeftButton);
        QVERIFY(!option.isVisible());
        QCOMPARE(keys->bindings().key(HotkeyAction::DataForward), QStringLiteral("F8"));
        QCOMPARE(loadHotkeys(iniPath()).key(HotkeyAction::DataForward), QStringLiteral("F8"));
        QCOMPARE(modal.messages.size(), 1);
    }
};

QTEST_MAIN(TestPanelScale)
#include "test_panel_scale.moc"
