// The two main windows as built: the control panel's controls at their
// places with their captions, colours and states, the key and panel shapes,
// the panel picture under the slot grid, and dragging the panel.
#include "AppFixture.h"
#include "PanelDrag.h"
#include "QuietProgram.h"
#include "app/ControlPanel.h"
#include "app/FrameBox.h"
#include "app/HScrollBar.h"
#include "panel/FarePanel.h"
#include "panel/FarePanelFace.h"
#include "panel/core/SlotGrid.h"
#include "platform/Colour.h"
#include "platform/WindowShape.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace q58;

namespace {

// Marks a colour a row leaves unchecked. It lies outside the 0x000000 to 0xFFFFFF range of the
// expected colours, so a row can still ask for black, which is 0.
constexpr int32_t kAny = -1;

// Tries the three Qt bases that carry a caption, none of which derives from another, so the order
// of the casts doesn't matter. A widget of another kind, such as a list, gives a null string,
// which compares equal to the "" in its row.
QString captionOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    return {};
}

// The colour a control shows its face or field in, and its text in.
int32_t faceOf(const QWidget* w)
{
    // Starts from the role the widget really paints its background with, which it may take from
    // its parent. A list widget is the exception, because its items lie on a field filled with
    // Base.
    QPalette::ColorRole role = w->backgroundRole();
    if (qobject_cast<const QListWidget*>(w)) role = QPalette::Base;
    // The Active group is named outright, so a control that is disabled or in an inactive window
    // still reports its ordinary colour. The rows for disabled buttons such as Command2(0) rely on
    // this.
    return toBgr(w->palette().color(QPalette::Active, role));
}

// The text counterpart of faceOf. Labels, group boxes and check boxes draw their text in
// WindowText, while push buttons use ButtonText, so asking for the wrong role would return a
// colour that is never seen on the control.
int32_t textOf(const QWidget* w)
{
    QPalette::ColorRole role = QPalette::WindowText;
    if (qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w))
        role = QPalette::ButtonText;
    return toBgr(w->palette().color(QPalette::Active, role));
}

} // namespace

// The one thing the tests share is m_program. Windows are locals of the test that uses them, so a
// value, mask or position changed in one test can't reach the next.
class TestWindows : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;

private Q_SLOTS:
    // Runs once before all tests. A failure here makes Qt Test skip every test function, so none
    // of them runs without the prepared program.
    void initTestCase() { QVERIFY(m_program.start()); }
    // Runs after each test and each data row, even when a check failed and returned early, so the
    // base name set by taskbarCaption doesn't carry over into the next one.
    void cleanup() { m_program.pointExeHere(); }

    // One row per control, found by its object name. Places are relative to the control's parent,
    // not to the window, so moving a frame leaves the rows of its children as they are.
    void controlLayout_data()
    {
        // The column types must match the QFETCH types in controlLayout exactly. The plain
        // literals in the rows are turned into QString as UTF-8, which the Japanese captions need.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("text");
        QTest::addColumn<bool>("enabled");

        // Both entry frames have the same rectangle, so only their stacking order decides which is
        // seen. controlArrays checks that order.
        QTest::newRow("Frame1(0)") << "Frame1(0)" << QRect(2, -4, 133, 175) << "" << 0x000000 << kAny << true;
        QTest::newRow("Frame1(1)") << "Frame1(1)" << QRect(2, -4, 133, 175) << "" << 0x000000 << kAny << true;
        QTest::newRow("Label5") << "Label5" << QRect(15, 17, 102, 25) << "系統設定" << kAny << 0xFFFFFF
                                << true;
        QTest::newRow("Label6") << "Label6" << QRect(16, 47, 47, 16) << "系　統" << 0x000000 << 0xFFFFFF
                                << true;
        QTest::newRow("List2(3)") << "List2(3)" << QRect(45, 61, 31, 21) << "" << kAny << kAny << true;
        QTest::newRow("List3(2)") << "List3(2)" << QRect(114, 61, 15, 21) << "" << kAny << kAny << true;
        QTest::newRow("Command1(0)") << "Command1(0)" << QRect(7, 97, 123, 21) << "リセット" << kAny << kAny
                                     << true;
        QTest::newRow("Command1(1)") << "Command1(1)" << QRect(22, 150, 92, 21) << "リセット" << kAny << kAny
                                     << true;
        QTest::newRow("Label2(0)") << "Label2(0)" << QRect(15, 12, 54, 21) << "" << kAny << 0x0080FF << true;
        QTest::newRow("Label2(1)") << "Label2(1)" << QRect(75, 12, 10, 10) << "-" << 0x000000 << 0x0080FF
                                   << true;
        QTest::newRow("key 7") << "CommandButton1(7)" << QRect(22, 38, 30, 26) << "7" << 0xE0E0E0 << kAny
                               << true;
        QTest::newRow("key 3") << "CommandButton1(3)" << QRect(86, 93, 30, 26) << "3" << 0xE0E0E0 << kAny
                               << true;
        QTest::newRow("key 0") << "CommandButton1(0)" << QRect(22, 121, 30, 27) << "0" << 0xE0E0E0 << kAny
                               << true;
        QTest::newRow("key route") << "CommandButton1(10)" << QRect(54, 121, 30, 26) << "系統" << 0x00FFFF
                                   << kAny << true;
        QTest::newRow("key section") << "CommandButton1(11)" << QRect(86, 121, 30, 26) << "区間" << 0x00FFFF
                                     << kAny << true;
        QTest::newRow("Check1") << "Check1" << QRect(142, 5, 85, 25) << "表示消去" << kAny << kAny << false;
        QTest::newRow("Command2(0)") << "Command2(0)" << QRect(138, 33, 43, 50) << "データ戻し" << 0x00FFFF
                                     << kAny << false;
        QTest::newRow("Command2(1)") << "Command2(1)" << QRect(182, 33, 46, 50) << "データ送り" << 0x00FFFF
                                     << kAny << false;
        // This title and the disabled state are what the group has when no speech engine is
        // available. The buttons inside are expected disabled as well, since isEnabled() is false
        // for any child of a disabled parent.
        QTest::newRow("grpM_Tape") << "grpM_Tape" << QRect(139, 84, 86, 85) << "音合使用不可" << 0x969696
                                   << 0x00FFFF << false;
        QTest::newRow("cmdTapeNext") << "cmdTapeNext" << QRect(44, 15, 38, 46) << "送り" << 0x00C000 << kAny
                                     << false;
        QTest::newRow("cmdTapeStop") << "cmdTapeStop" << QRect(5, 62, 39, 20) << "■" << kAny << kAny << false;
        QTest::newRow("Frame2") << "Frame2" << QRect(231, 4, 113, 48) << "バックライト" << 0x000000
                                << 0xFFFFFF << true;
        QTest::newRow("Option4(0)") << "Option4(0)" << QRect(5, 22, 34, 22) << "OFF" << kAny << 0x000000
                                    << true;
        QTest::newRow("Option4(1)") << "Option4(1)" << QRect(41, 22, 34, 22) << "ON1" << kAny << 0x0000FF
                                    << true;
        QTest::newRow("Option4(2)") << "Option4(2)" << QRect(76, 22, 34, 22) << "ON2" << kAny << 0xFF0000
                                    << true;
        QTest::newRow("Label3(1)") << "Label3(1)" << QRect(4, 43, 64, 14) << "ｽｸﾛｰﾙ間隔" << kAny << 0xFFFFFF
                                   << true;
        // The two readouts must agree with the start values in scrollBarEnds_data, 5 for the speed
        // and 1500 for the interval. Changing a default means changing both tables.
        QTest::newRow("Label1(0)") << "Label1(0)" << QRect(70, 9, 38, 16) << "5" << 0x000000 << 0x80C0FF
                                   << true;
        QTest::newRow("Label1(1)") << "Label1(1)" << QRect(70, 41, 38, 16) << "1500" << 0x000000 << 0x80C0FF
                                   << true;
        QTest::newRow("HScroll1(0)") << "HScroll1(0)" << QRect(8, 27, 96, 12) << "" << kAny << kAny << true;
        QTest::newRow("Check2") << "Check2" << QRect(7, 75, 101, 18) << "深夜料金" << 0x800000 << 0xC0FFFF
                                << true;
        QTest::newRow("Command4") << "Command4" << QRect(230, 150, 56, 20) << "設定..." << kAny << kAny
                                  << true;
        QTest::newRow("Command8") << "Command8" << QRect(286, 150, 58, 20) << "ﾊﾞｰｼﾞｮﾝ" << kAny << kAny
                                  << true;
        QTest::newRow("Check4") << "Check4" << QRect(329, 3, 22, 20) << ">>" << kAny << kAny << true;
        // From here on the places start at x 358 or more, beyond the 353 pixel width that window()
        // expects, so these preview controls lie outside the window at its starting size. They
        // exist all the same, and findChild doesn't care whether they can be seen.
        QTest::newRow("Label4") << "Label4" << QRect(358, 9, 90, 15) << "整理券プレビュー" << kAny << 0xFFFFFF
                                << true;
        QTest::newRow("picSeirikenPrev")
            << "picSeirikenPrev" << QRect(361, 26, 220, 93) << "" << 0xFFFFFF << kAny << true;
        QTest::newRow("Combo1") << "Combo1" << QRect(362, 144, 200, 20) << "" << kAny << kAny << true;
    }
    void controlLayout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        QFETCH(int, face);
        QFETCH(int, text);
        QFETCH(bool, enabled);
        test::AppFixture app;
        // The search goes down through nested frames and groups, so a row needn't say which parent
        // holds the control.
        const QWidget* w = app.controlPanel().findChild<QWidget*>(name);
        // Ends the row with the missing name in the message, before the null pointer would be used
        // below.
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->geometry(), place);
        QCOMPARE(captionOf(w), caption);
        // Colours are compared only where the row names one; place, caption and enabled state are
        // compared in every row.
        if (face != kAny) QCOMPARE(faceOf(w), face);
        if (text != kAny) QCOMPARE(textOf(w), text);
        QCOMPARE(w->isEnabled(), enabled);
    }

    // The members reach the controls of their own names, in index order.
    void controlArrays()
    {
        test::AppFixture app;
        const ControlPanel& ctl = app.controlPanel();
        // An array filled in the wrong order would still compile and show every key, but a press
        // would be taken for another digit. Comparing the object name with the index catches that.
        for (std::size_t k = 0; k < ctl.keypadKeys.size(); ++k)
            QCOMPARE(ctl.keypadKeys[k]->objectName(), QStringLiteral("CommandButton1(%1)").arg(k));
        for (std::size_t i = 0; i < ctl.routeDigitLists.size(); ++i) {
            QCOMPARE(ctl.routeDigitLists[i]->objectName(), QStringLiteral("List2(%1)").arg(i));
            // Checked before item(9) is read, as item() returns null past the end. With ten
            // entries and "9" at index 9, the row number can stand for the digit.
            QCOMPARE(ctl.routeDigitLists[i]->count(), 10);
            QCOMPARE(ctl.routeDigitLists[i]->item(9)->text(), QStringLiteral("9"));
            QVERIFY(ctl.routeDigitLists[i]->selectedItems().isEmpty());
        }
        // One member of each container is enough here: the parent shows which frame it moves with
        // and is hidden or disabled with.
        QCOMPARE(ctl.sectionDigitLists[2]->parentWidget(), ctl.listEntryFrame);
        QCOMPARE(ctl.keypadSectionDisplay->parentWidget(), ctl.keypadEntryFrame);
        QCOMPARE(ctl.tapeVoiceButton->parentWidget(), ctl.tapeGroup);
        QCOMPARE(ctl.backlightButtons[2]->parentWidget(), ctl.backlightFrame);
        QCOMPARE(ctl.scrollBars[1]->parentWidget(), ctl.scrollFrame);
        QCOMPARE(ctl.previewToggle->toolTip(), QStringLiteral("整理券プレビューを開きます"));
        QCOMPARE(ctl.previewCopyAction->text(), QStringLiteral("コピー(&C)"));
        QVERIFY(ctl.previewMenu->actions().contains(ctl.previewCopyAction));
        // The digit lists are in front of the keypad at the first start.
        const QList<QObject*> order = ctl.children();
        // Qt keeps sibling widgets in stacking order in children(), the last one on top, so the
        // larger index is the frame in front.
        QVERIFY(order.indexOf(static_cast<QObject*>(ctl.listEntryFrame)) >
                order.indexOf(static_cast<QObject*>(ctl.keypadEntryFrame)));
    }

    // Backlight buttons: one of three, OFF at start.
    void backlightButtonsExclusive()
    {
        test::AppFixture app;
        ControlPanel& ctl = app.controlPanel();
        QVERIFY(ctl.backlightButtons[0]->isChecked());
        QTest::mouseClick(ctl.backlightButtons[2], Qt::LeftButton);
        QVERIFY(ctl.backlightButtons[2]->isChecked());
        QVERIFY(!ctl.backlightButtons[0]->isChecked());
        // A checkable button on its own would be switched off by the second click. In an exclusive
        // group the checked button stays down, so one of the three is always chosen.
        QTest::mouseClick(ctl.backlightButtons[2], Qt::LeftButton);
        QVERIFY2(ctl.backlightButtons[2]->isChecked(), "a second click keeps the choice");
        QVERIFY(ctl.previewToggle->isCheckable() && ctl.displayClearButton->isCheckable());
    }

    void window()
    {
        test::AppFixture app;
        ControlPanel& ctl = app.controlPanel();
        QCOMPARE(ctl.windowTitle(), QStringLiteral("集中操作盤"));
        QCOMPARE(ctl.size(), QSize(353, 173));
        // Equal limits are what keep the user from resizing the window.
        QCOMPARE(ctl.minimumSize(), ctl.maximumSize());
        const Qt::WindowFlags f = ctl.windowFlags();
        // The type is a field of several bits, and Tool shares bits with Window and Dialog.
        // Testing it with a single & would accept other types too, so the whole field is masked
        // out and compared.
        QCOMPARE(f & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(f & Qt::WindowCloseButtonHint);
        QVERIFY(!(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(toBgr(ctl.palette().color(QPalette::Window)), 0x000000);

        FarePanel& panel = app.farePanel();
        // The same size as the picture from renderPanelFace and the mask in panelShape. The three
        // have to change together.
        QCOMPARE(panel.size(), QSize(711, 344));
        QCOMPARE(panel.windowFlags() & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(panel.windowFlags() & Qt::FramelessWindowHint);
    }

    // The control panel asks for no minimise button, but a window manager
    // may minimise it anyway; with no taskbar entry of its own it comes
    // back when the fare panel is activated (its taskbar entry) or clicked.
    void minimisedControlPanelComesBack_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("fare panel activated") << false;
        QTest::newRow("fare panel clicked") << true;
    }
    void minimisedControlPanelComesBack()
    {
        QFETCH(bool, click);
        test::AppFixture app;
        ControlPanel& ctl = app.controlPanel();
        FarePanel& panel = app.farePanel();
        panel.show();
        ctl.show();
        // Taken before minimising, so the check at the end shows that the window returns to where
        // it was and not to a new default place.
        const QPoint place = ctl.pos();
        ctl.showMinimized();
        QVERIFY(ctl.isMinimized());
        if (click) {
            // A point near the left edge that no slot label covers, so the press goes to the panel
            // itself. The release follows at the same point, so the click doesn't drag the panel.
            QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(4, 200));
            QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(4, 200));
        } else {
            // The event is sent by hand, since real activation depends on the window manager.
            // sendEvent delivers it before returning, so the result can be checked at once.
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&panel, &activate);
        }
        QVERIFY(!ctl.isMinimized());
        QVERIFY(ctl.isVisible());
        QCOMPARE(ctl.pos(), place);
        // Not minimised, it is left as it is.
        ctl.hide();
        // A hidden panel isn't minimised, so activating the fare panel must not bring it up. This
        // would fail if the handler simply showed the control panel every time.
        QEvent again(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&panel, &again);
        QVERIFY(ctl.isHidden());
    }

    // Each bar reads its larger number at the left end; arrows step by one.
    void scrollBarEnds_data()
    {
        // The index picks the bar from scrollBars. Left is the larger number in both rows, the
        // reverse of an ordinary scroll bar.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("start"); // the stop-name display's own value
        QTest::newRow("speed") << 0 << 2000 << 1 << 5;
        QTest::newRow("interval") << 1 << 3000 << 0 << 1500;
    }
    void scrollBarEnds()
    {
        QFETCH(int, index);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, start);
        test::AppFixture app;
        HScrollBar* bar = app.controlPanel().scrollBars[std::size_t(index)];
        // On HScrollBar, minimum() means the value at the left end, so for the speed bar it is
        // 2000 and maximum() is 1. Code that clamps with these two must not assume that minimum is
        // the smaller.
        QCOMPARE(bar->minimum(), left);
        QCOMPARE(bar->maximum(), right);
        QCOMPARE(bar->value(), start);
        bar->setValue(right);
        // The inner QScrollBar still counts upwards from left to right. The wrapper has to mirror
        // the value, so its right end value sits at the inner maximum.
        QCOMPARE(bar->bar()->value(), bar->bar()->maximum()); // thumb at the right end

        QList<int> changes;
        // Connected only after the move to the right end, so that move isn't in the list compared
        // at the end.
        connect(bar, &HScrollBar::valueChanged, this, [&](int v) { changes.append(v); });
        QScrollBar* raw = bar->bar();
        // A step to the left raises the value: the speed bar goes from 1 to 2.
        raw->triggerAction(QAbstractSlider::SliderSingleStepSub); // left arrow
        QCOMPARE(bar->value(), right + 1);
        // The page step is one as well, so clicking the trough moves the speed bar from 2 to 3 and
        // not by a larger jump.
        raw->triggerAction(QAbstractSlider::SliderPageStepSub); // trough left of the thumb
        QCOMPARE(bar->value(), right + 2);
        raw->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(bar->value(), left);
        // Out of range: 2050 on the speed bar is held at 2000. The value was 2000 already, so no
        // change is signalled.
        bar->setValue(left + 50);
        QCOMPARE(bar->value(), left);
        bar->setValue(right + 7);
        // For the speed bar this is 2, 3, 2000, 8. The clamped call adds no entry, while setValue
        // from code does signal when the value really changes.
        QCOMPARE(changes, (QList<int>{right + 1, right + 2, left, right + 7}));
    }

    void scrollBarClicks()
    {
        // A real click on the right arrow moves toward the right end's value.
        HScrollBar bar;
        bar.resize(96, 12);
        // The limits are given as left end, then right end, with the larger first.
        bar.setLimits(2000, 1);
        bar.setValue(10);
        bar.show();
        // The click is sent to the inner bar, but its point comes from the outer size: x 93 of 96,
        // inside the right arrow. This works only while the inner bar fills the whole widget.
        QTest::mouseClick(bar.bar(), Qt::LeftButton, {}, QPoint(bar.width() - 3, bar.height() / 2));
        QCOMPARE(bar.value(), 9);
        QTest::mouseClick(bar.bar(), Qt::LeftButton, {}, QPoint(2, bar.height() / 2));
        QCOMPARE(bar.value(), 10);
    }

    void keyRegions()
    {
        test::AppFixture app;
        ControlPanel& ctl = app.controlPanel(); // its load shapes the keys
        for (std::size_t k = 0; k < ctl.keypadKeys.size(); ++k) {
            const QRegion mask = ctl.keypadKeys[k]->mask();
            QCOMPARE(mask, ctl.keypadKeyShapes[k]);
            // The shape covers x 2 to 27 and y 2 to 24. It is the same for every key, although key
            // 0 is one pixel taller than the others.
            QCOMPARE(mask.boundingRect(), QRect(2, 2, 26, 23));
            for (const QPoint corner : {QPoint(2, 2), QPoint(27, 2), QPoint(2, 24), QPoint(27, 24)})
                QVERIFY2(
                    !mask.contains(corner),
                    qPrintable(
                        QStringLiteral("corner %1,%2 of key %3").arg(corner.x()).arg(corner.y()).arg(k)));
            // The first four points are direct neighbours of the corners, so together with the
            // loop above they show that exactly one pixel is cut from each corner.
            for (const QPoint inside :
                 {QPoint(3, 2), QPoint(2, 3), QPoint(26, 24), QPoint(27, 23), QPoint(15, 13)})
                QVERIFY(mask.contains(inside));
            // Just outside each of the four sides. A mask also limits where a widget takes the
            // mouse, so a press on this margin doesn't count as a press on the key.
            QVERIFY(!mask.contains(QPoint(1, 13)) && !mask.contains(QPoint(28, 13)));
            QVERIFY(!mask.contains(QPoint(15, 1)) && !mask.contains(QPoint(15, 25)));
        }
    }

    void panelShape()
    {
        test::AppFixture app;
        FarePanel& panel = app.farePanel();
        // An empty mask means the window is a plain rectangle. The round shape comes only with
        // applyRoundShape, not with building the panel.
        QVERIFY(panel.mask().isEmpty());
        panel.applyRoundShape();
        const QRegion mask = panel.mask();
        QCOMPARE(mask.boundingRect(), QRect(0, 0, 711, 344));
        for (const QPoint corner : {QPoint(0, 0), QPoint(710, 0), QPoint(0, 343), QPoint(710, 343)})
            QVERIFY(!mask.contains(corner));
        for (const QPoint edge :
             {QPoint(1, 0), QPoint(0, 1), QPoint(709, 343), QPoint(710, 342), QPoint(355, 0)})
            QVERIFY(mask.contains(edge));
        // Four corner pixels only.
        int missing = 0;
        // The rectangles of a QRegion don't overlap, so adding up their areas counts each missing
        // pixel once.
        for (const QRect& r : QRegion(QRect(0, 0, 711, 344)).subtracted(mask))
            missing += r.width() * r.height();
        QCOMPARE(missing, 4);
    }

    void roundRegionLargerEllipse()
    {
        // A larger corner rounds over several rows, symmetrically.
        const QRegion r = roundRectRegion(0, 0, 40, 30, 10, 10);
        // The four numbers are edges, not a position and size, and the right and bottom edges are
        // left out: 0 to 40 covers columns 0 to 39.
        QVERIFY(!r.contains(QPoint(0, 0)) && !r.contains(QPoint(1, 1)));
        QVERIFY(r.contains(QPoint(5, 0)) && r.contains(QPoint(0, 5)) && r.contains(QPoint(20, 15)));
        // Compares each pixel with the one opposite it through the centre, so (0, 0) goes with
        // (39, 29). Rounding that is off by one at the right or bottom would show here.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                QCOMPARE(r.contains(QPoint(x, y)), r.contains(QPoint(39 - x, 29 - y)));
        // Left and right are both 5, so there is no width and the region is empty. Had the third
        // number been a width, this would be a rectangle of 5 by 9.
        QVERIFY(roundRectRegion(5, 5, 5, 9, 2, 2).isEmpty());
    }

    void taskbarCaption_data()
    {
        QTest::addColumn<QString>("baseName");
        QTest::newRow("Q58") << "Q58";
        QTest::newRow("other model") << "Q61-2";
        QTest::newRow("japanese") << "運賃表示器";
    }
    void taskbarCaption()
    {
        QFETCH(QString, baseName);
        // The name is set before the windows are built, so that they find it whenever they read
        // it.
        m_program.pointExeHere(baseName);
        test::AppFixture app;
        // Called for its effect alone: the title is read only once the control panel exists too.
        app.controlPanel();
        QCOMPARE(app.farePanel().windowTitle(), QStringLiteral("カルノアプログラム - 型番:") + baseName);
    }

    // The picture's windows sit exactly under the slots and the name display.
    void panelFaceLinesUp()
    {
        const QImage face = renderPanelFace();
        QCOMPARE(face.size(), QSize(711, 344));
        test::AppFixture app;
        // The panel's own first picture must equal a freshly drawn one, pixel for pixel. The
        // samples below are taken from the fresh one and so hold for both.
        QCOMPARE(app.farePanel().builtInPictures()[0], face);
        const auto brightness = [&](QPoint p) { return qGray(face.pixel(p)); };
        // Slots are numbered from 1, and the last number is included.
        for (int s = 1; s <= slotgrid::kSlotCount; ++s) {
            const QRect slot = slotgrid::slotRect(s);
            // bottomRight() of a QRect is the last pixel inside it, so all three points belong to
            // the slot and must be nearly black.
            for (const QPoint p : {slot.topLeft(), slot.bottomRight(), slot.center()})
                QVERIFY2(brightness(p) < 0x10, qPrintable(QStringLiteral("slot %1").arg(s)));
            // The rim around it is lighter, so the window's edge is the slot's.
            QVERIFY(brightness(slot.bottomRight() + QPoint(2, 2)) > brightness(slot.center()) + 0x20);
            const QRect label = slotgrid::labelRect(s);
            QVERIFY(brightness(label.center()) > brightness(slot.center()));
        }
        // The centre and a corner have the same grey, so the name window is filled right up to its
        // edge.
        QCOMPARE(face.pixel(slotgrid::kNameWindow.center()), qRgb(0x40, 0x40, 0x40));
        QCOMPARE(face.pixel(slotgrid::kNameWindow.topLeft()), qRgb(0x40, 0x40, 0x40));
    }

    void dragOnlyFromBackground()
    {
        // Built without the application around it, since dragging is the panel's own doing. The
        // label stands in for the real ones and is deleted by its parent.
        FarePanel panel;
        auto* label = new QLabel(QStringLiteral("7"), &panel);
        label->setGeometry(slotgrid::labelRect(7));
        panel.show();
        const QPoint background(5, 200);
        const QPoint by(9, 4);
        // dragWindow gives the distance the window moved, so a zero point means that the right
        // button doesn't drag.
        QCOMPARE(test::dragWindow(panel, Qt::RightButton, background, by), QPoint());
        // A press on a child label reaches the panel where the label lies.
        const QPoint start = panel.pos();
        // Sent step by step to the label, because the helper would press on the panel itself.
        // QLabel ignores the press, and Qt then passes it on to the parent.
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseMove(label, QPoint(3, 3) + by);
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(3, 3) + by);
        QCOMPARE(panel.pos(), start);
        // The same movement with the left button on bare background does move the panel, which
        // shows that the two refusals above aren't due to a window that can't move at all.
        QCOMPARE(test::dragWindow(panel, Qt::LeftButton, background, by), by);
    }

    void panelRefusesClose()
    {
        test::AppFixture app;
        FarePanel& panel = app.farePanel();
        panel.show();
        // close() returns false when the window ignores the close event. The panel was shown
        // first, so the visibility check can tell a refused close from a hidden window.
        QVERIFY(!panel.close());
        QVERIFY(panel.isVisible());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestWindows)
#include "test_windows.moc"
