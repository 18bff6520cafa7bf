// The control panel's remaining commands: display clear and back, the
// preview pane, the settings and version buttons, the scroll bars and the
// preview's copy menu.
#include "QuietProgram.h"
#include "QuietSpeech.h"
#include "RouteFixture.h"
#include "app/FrameBox.h"
#include "app/HScrollBar.h"
#include "panel/core/SlotGrid.h"
#include "platform/Colour.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace q58;
using test::Trip;

namespace {

// What a fare slot with every segment dark looks like.
QImage blankSlot(const SegmentDisplay& shown)
{
    SegmentDisplay reference;
    test::copyLook(shown, reference);
    // copyLook carries colours, digit settings and modes but not the size, so the size is set
    // here; without it the image could differ in dimensions from the slot it is compared with.
    reference.resize(shown.size());
    reference.blankAll();
    return reference.image();
}

// Compares each pixel with the top-left one and stops at the first that differs. An image without
// pixels counts as plain, because the loops never run.
bool isPlain(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    return true;
}

// The stop-name display showing nothing: its back colour throughout.
bool isDark(const StopNameDisplay& name)
{
    const QImage& canvas = name.canvasImage();
    // Once the canvas is known to be plain, its first pixel stands for all the others. QColor
    // built from a pixel ignores alpha, so only red, green and blue are compared.
    return isPlain(canvas) && QColor(canvas.pixel(0, 0)) == toQColor(name.backColour());
}

// A snapshot of the 40 fare slots and the stop-name canvas, held by value so that it can be
// compared after the panel has changed. Slot i lands at list index i - 1. The clock digits are not
// part of it.
struct PanelShot
{
    // Kept beside the images because a slot's value and its picture are compared separately: a
    // wrong value and a wrong drawing then fail at different lines.
    QList<QVariant> values;
    QList<QImage> slots;
    QImage name;

    static PanelShot of(const FarePanel& panel)
    {
        PanelShot s;
        for (int i = 1; i <= 40; ++i) {
            s.values << panel.panelImage().slot(i).value();
            s.slots << panel.panelImage().slot(i).image();
        }
        s.name = panel.panelImage().stopName().canvasImage();
        return s;
    }
};

// Passes every request on and notes which windows were enabled while the
// text box was up.
class EnabledWatch final : public ModalHandler
{
public:
    // Takes the place of the handler in force for as long as the object lives. inner must be that
    // handler, since the destructor installs inner again rather than looking up what was there
    // before.
    EnabledWatch(ModalHandler& inner, const QWidget& panel, const QWidget& control)
        : m_inner(inner), m_panel(panel), m_control(control)
    {
        setModalHandler(this);
    }
    ~EnabledWatch() override { setModalHandler(&m_inner); }

    MsgResult message(QWidget* o, const MessageRequest& r) override { return m_inner.message(o, r); }
    int32_t digitDialog(QWidget* o, int16_t n, DigitDialogValues& v) override
    {
        return m_inner.digitDialog(o, n, v);
    }
    void textBox(QWidget* owner, const QString& text) override
    {
        // Read inside the call, because the panel is disabled only while the box is up; once the
        // button's click has returned it is enabled again and the state would be lost.
        panelEnabled = m_panel.isEnabled();
        controlEnabled = m_control.isEnabled();
        // The parameter hides the member of the same name, hence this->.
        this->owner = owner;
        m_inner.textBox(owner, text);
    }
    int32_t dateDialog(QWidget* o, SystemTime& d) override { return m_inner.dateDialog(o, d); }
    int32_t colourDialog(QWidget* o, int32_t& c, CustomColours& t) override
    {
        return m_inner.colourDialog(o, c, t);
    }
    QString openFile(QWidget* o, const QList<FileFilter>& f, const QString& t) override
    {
        return m_inner.openFile(o, f, t);
    }
    QString chooseFolder(QWidget* o, const QString& p) override { return m_inner.chooseFolder(o, p); }
    int exec(QDialog& d) override { return m_inner.exec(d); }

    // Each of the three starts at the opposite of what versionBox expects, so a text box that is
    // never requested fails the test instead of passing on defaults.
    bool panelEnabled = true;
    bool controlEnabled = false;
    QWidget* owner = nullptr;

private:
    // Only references are kept, so the handler and both windows must outlive the watch. versionBox
    // ensures this with an inner block that ends before its Trip does.
    ModalHandler& m_inner;
    const QWidget& m_panel;
    const QWidget& m_control;
};

} // namespace

// The program environment is started once for the run, while each test function builds its own
// Trip with a fresh scratch folder, windows and options. Tests must therefore not rely on a route
// or setting left by another.
class TestCommands : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;

    // Route 12 with five stops, reset to section 2 and stepped to row 3, the
    // ticket number shown in slot 5 over the fare.
    static bool showRow3(Trip& trip)
    {
        if (!trip.writeRoute(QStringLiteral("12"), 5, test::numberedRows(5))) return false;
        QFile tape(trip.dir.filePath(QStringLiteral("12tp.csv")));
        if (!tape.open(QIODevice::WriteOnly) || tape.write("a,0,0\r\n") < 0) return false;
        tape.close();
        // Set before the reset so that the reset and the step already draw with it. Ticket number
        // and fare cannot be confused in slot 5: row 3 issues ticket 3, while its cell 5 holds 100
        // * 3 + 5 = 305.
        trip.editOptions([](Options& o) { o.infoDigits.ticketNumber = {1, 4}; });
        trip.resetTo(QStringLiteral("12"), QStringLiteral("2"));
        trip.ctl().stepClicked(1);
        // A message box raised on the way also counts as failure, so callers know that the reset
        // and the step went through without a complaint.
        return trip.state().row == 3 && trip.modal.messages.isEmpty();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_program.start()); }
    // The speech engine factory is global and Trip's destructor leaves it in place. Qt Test runs
    // this after each data row, also after a failed one, so no factory leaks into the next test.
    void cleanup() { setSpeechEngineFactory({}); }

    void displayClear_data()
    {
        QTest::addColumn<bool>("speech");
        QTest::addColumn<bool>("clock");
        QTest::newRow("speech, no clock") << true << false;
        QTest::newRow("no speech, clock") << false << true;
    }
    void displayClear()
    {
        QFETCH(bool, speech);
        QFETCH(bool, clock);
        Trip trip;
        ControlPanel& ctl = trip.ctl();
        FarePanel& panel = trip.panel();
        if (speech) {
            // Must come after Trip is constructed, because its constructor installs a factory that
            // yields no engine. startSpeech then runs with this one.
            setSpeechEngineFactory([] { return std::make_unique<test::QuietSpeech>(); });
            trip.session().tape().startSpeech();
        }
        panel.setClockShown(clock);
        QVERIFY(showRow3(trip));
        QCOMPARE(ctl.tapeGroup->isEnabled(), speech);
        QCOMPARE(panel.panelImage().slot(5).value().toInt(), 3);
        const PanelShot before = PanelShot::of(panel);
        // A fixed noon makes the hour digit predictable. The tick is called by hand, so the test
        // need not wait for a timer.
        panel.setTimeSource([] { return QTime(12, 0); });
        panel.tickClock();
        QCOMPARE(panel.clockRunning(), clock);
        // Expected in both data rows: a tick writes the digits even when the clock is not shown
        // and not running, so the clear below has something to remove in either case.
        QCOMPARE(panel.panelImage().clockDigit(0).value(), QVariant(12));

        QVERIFY(ctl.displayClearButton->isEnabled());
        ctl.displayClearButton->click();
        QVERIFY(ctl.displayClearButton->isChecked());
        // One reference built from slot 1 serves for all 40, which holds only while the slots
        // share the same size and look.
        const QImage dark = blankSlot(panel.panelImage().slot(1));
        for (int i = 1; i <= 40; ++i)
            QCOMPARE(panel.panelImage().slot(i).image(), dark);
        // Cleared clock digits hold an empty string, not zero; a zero could be mistaken for a
        // time.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(panel.panelImage().clockDigit(i).value(), QVariant(QString()));
        QVERIFY(!panel.clockRunning());
        QVERIFY(isDark(panel.panelImage().stopName()));
        // Everything that could put new data on the panel is locked while it is cleared. The tape
        // group belongs here in both data rows, although without speech it was disabled
        // beforehand.
        const QList<QWidget*> locked{ctl.listEntryFrame,    ctl.keypadEntryFrame, ctl.dataBackButton,
                                     ctl.dataForwardButton, ctl.tapeGroup,        ctl.scrollFrame};
        for (QWidget* w : locked)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // The clear button itself has to stay usable, as the second press below is what brings the
        // display back.
        for (QWidget* w : QList<QWidget*>{ctl.displayClearButton, ctl.backlightFrame, ctl.optionsButton,
                                          ctl.versionButton, ctl.previewToggle})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));

        ctl.displayClearButton->click();
        QVERIFY(!ctl.displayClearButton->isChecked());
        const PanelShot after = PanelShot::of(panel);
        QCOMPARE(after.values, before.values);
        QCOMPARE(after.slots, before.slots);
        QCOMPARE(after.name, before.name);
        // Checked apart from the other controls: leaving display clear must return the tape group
        // to its earlier state, so without speech it stays disabled.
        QCOMPARE(ctl.tapeGroup->isEnabled(), speech);
        for (QWidget* w : QList<QWidget*>{ctl.listEntryFrame, ctl.keypadEntryFrame, ctl.dataBackButton,
                                          ctl.dataForwardButton, ctl.scrollFrame})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        // The clock runs again only where the panel shows one.
        QCOMPARE(panel.clockRunning(), clock);
        panel.setTimeSource({});
    }

    // Leaving the options dialog draws the name again with the options in
    // force; the slots stay as they were, blank under display clear.
    void settingsButton_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("after a reset, display cleared") << true;
        QTest::newRow("before any reset") << false;
    }
    void settingsButton()
    {
        QFETCH(bool, reset);
        Trip trip;
        ControlPanel& ctl = trip.ctl();
        FarePanel& panel = trip.panel();
        if (reset) {
            QVERIFY(showRow3(trip));
            ctl.displayClearButton->click();
        } else {
            // The table goes with the windows: an earlier test's route is
            // gone in a fresh run.
            QCOMPARE(trip.session().fares().rowCount(), int16_t(0));
            // Asking an empty table for a row it does not have gives a default record.
            QCOMPARE(trip.session().fares().row(3), FareRecord{});
        }
        // Taken after the clear, so in the reset case these are blank pictures. Images are
        // compared instead of values, because values survive a display clear and would not show
        // that the slots stayed dark.
        const QList<QImage> slots = PanelShot::of(panel).slots;
        bool bothDisabled = false;
        QDialog* shown = nullptr;
        // Runs in place of the dialog's own loop, inside the click on the options button further
        // down. It captures locals by reference, so that click has to happen within this function.
        trip.modal.execAnswers.push_back([&](QDialog& dialog) {
            bothDisabled = !panel.isEnabled() && !ctl.isEnabled();
            shown = &dialog;
            // A different stop-name colour chosen in the dialog.
            trip.modal.colourAnswers.push_back([](int32_t& c, CustomColours&) {
                c = 0x00FF00;
                return 1;
            });
            // The press asks for a colour at once, so the answer must already be queued.
            trip.option().stopNameColourButtons[1]->click();
            trip.option().okButton->click();
            return int(QDialog::Accepted);
        });
        ctl.optionsButton->click();

        QCOMPARE(trip.modal.execRequests, 1);
        QCOMPARE(shown, static_cast<QDialog*>(&trip.option()));
        QVERIFY(bothDisabled);
        QVERIFY(panel.isEnabled() && ctl.isEnabled());
        QCOMPARE(panel.panelImage().stopName().dotColour(), 0x00FF00);
        // The name comes back although the display is still cleared. The reference copies the look
        // after the dialog closed, so it is drawn in the new colour too; row 3 of the numbered
        // route supplies the text.
        if (reset)
            QCOMPARE(panel.panelImage().stopName().canvasImage(),
                     test::nameAsShown(panel.panelImage().stopName(), QStringLiteral("停3"),
                                       panel.panelImage().stopName().prefixMode()));
        else
            QVERIFY(isDark(panel.panelImage().stopName()));
        QCOMPARE(PanelShot::of(panel).slots, slots);
    }

    // The panel is disabled while the dialog shows, for input only: the
    // labels keep their backlight colour, and nothing passengers see
    // changes until OK applies the options.
    void settingsLeaveThePanelAsShown()
    {
        Trip trip;
        ControlPanel& ctl = trip.ctl();
        FarePanel& panel = trip.panel();
        constexpr int32_t kYellow = 0x00FFFF;
        trip.editOptions([](Options& o) { o.ticketLabels.colourByBacklight[0] = kYellow; });
        ctl.backlightButtons[0]->click();
        const QImage before = panel.image();
        const QRect label = slotgrid::labelRect(1);
        // Counts exact matches only, so blended edge pixels are left out. This guards the
        // comparisons below: if the label never showed its colour, equal pictures would prove
        // nothing. QRect's bottom() and right() are the last pixels inside, hence <= in both
        // loops.
        int yellow = 0;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x)
                yellow += before.pixelColor(x, y) == toQColor(kYellow);
        QVERIFY2(yellow > 10, "the label does not show its colour");

        QImage during;
        trip.modal.execAnswers.push_back([&](QDialog&) {
            during = panel.image();
            // Returns without pressing okButton, so no option is applied and the panel must look
            // the same afterwards as well.
            return int(QDialog::Accepted);
        });
        ctl.optionsButton->click();
        QCOMPARE(trip.modal.execRequests, 1);
        QCOMPARE(during, before);
        QCOMPARE(panel.image(), before);
    }

    void previewToggle()
    {
        Trip trip;
        ControlPanel& ctl = trip.ctl();
        ctl.move(40, 30);
        // Read back instead of assuming 40, since the window system may place the window
        // elsewhere.
        const int left = ctl.x();
        ctl.previewToggle->click();
        QCOMPARE(ctl.width(), 594); // 600 outer with the designed 3-pixel border
        QCOMPARE(ctl.x(), left);
        QCOMPARE(ctl.previewToggle->text(), QStringLiteral("<<"));
        QCOMPARE(ctl.previewToggle->toolTip(), QStringLiteral("整理券プレビューを隠します"));
        for (QWidget* w : QList<QWidget*>{ctl.previewCaption, ctl.ticketPreview, ctl.companyList})
            QVERIFY2(ctl.rect().contains(w->geometry()), qPrintable(w->objectName()));

        ctl.previewToggle->click();
        QCOMPARE(ctl.size(), QSize(353, 173));
        QCOMPARE(ctl.x(), left);
        QCOMPARE(ctl.previewToggle->text(), QStringLiteral(">>"));
        QCOMPARE(ctl.previewToggle->toolTip(), QStringLiteral("整理券プレビューを開きます"));
        // The narrow window leaves the preview wholly beyond its edge.
        QVERIFY(!ctl.rect().intersects(ctl.ticketPreview->geometry()));
    }

    // Widened at the right edge of its screen, the control panel moves left
    // to stay on it; narrowed again, it stays where it is.
    void previewKeepsThePanelOnItsScreen()
    {
        Trip trip;
        ControlPanel& ctl = trip.ctl();
        const QRect screen = ctl.screen()->availableGeometry();
        // QRect::right() is the last column inside, so one is added before taking off the width.
        // On a screen with columns 0 to 799, a frame 353 wide goes to x = 447 and ends at 447 +
        // 353 - 1 = 799.
        ctl.move(screen.right() + 1 - ctl.frameGeometry().width(), screen.top() + 40);
        ctl.previewToggle->click();
        QCOMPARE(ctl.frameGeometry().right(), screen.right());
        QCOMPARE(ctl.y(), screen.top() + 40);
        const QPoint widened = ctl.pos();
        ctl.previewToggle->click();
        QCOMPARE(ctl.pos(), widened);
    }

    // Both values go to the stop-name display whichever bar moved.
    void scrollBars_data()
    {
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("wait");
        QTest::addColumn<int>("from"); // the bar's value before; -1: its start value
        QTest::newRow("interval fully left")
            << 1 << int(QAbstractSlider::SliderToMinimum) << "3000" << 5 << 3000 << -1;
        QTest::newRow("speed fully left")
            << 0 << int(QAbstractSlider::SliderToMinimum) << "2000" << 2000 << 1500 << -1;
        // The numbers grow towards the left: one step left from the start value 5 gives 6, and the
        // interval one step right from 1500 gives 1499.
        QTest::newRow("speed one step left")
            << 0 << int(QAbstractSlider::SliderSingleStepSub) << "6" << 6 << 1500 << -1;
        QTest::newRow("interval one step right")
            << 1 << int(QAbstractSlider::SliderSingleStepAdd) << "1499" << 5 << 1499 << -1;
        // At the end of its travel the bar's value does not change, so nothing is sent and the
        // display keeps the 777 and 4444 that the test put there.
        QTest::newRow("interval stays at the right end")
            << 1 << int(QAbstractSlider::SliderSingleStepAdd) << "0" << 777 << 4444 << 0;
    }
    void scrollBars()
    {
        QFETCH(int, bar);
        QFETCH(int, action);
        QFETCH(QString, label);
        QFETCH(int, speed);
        QFETCH(int, wait);
        QFETCH(int, from);
        Trip trip;
        ControlPanel& ctl = trip.ctl();
        const StopNameDisplay& name = trip.panel().panelImage().stopName();
        if (from >= 0) ctl.scrollBars[size_t(bar)]->setValue(from);
        // Values neither bar stands at, so finding both replaced shows that a move sends the pair.
        // This has to follow setValue above, which may send the bars' own values and overwrite
        // them.
        trip.panel().setScroll(777, 4444);
        ctl.scrollBars[size_t(bar)]->bar()->triggerAction(QAbstractSlider::SliderAction(action));
        QCOMPARE(ctl.scrollValueLabels[size_t(bar)]->text(), label);
        QCOMPARE(int(name.speed()), speed);
        QCOMPARE(int(name.scrollPause()), wait);
    }

    void versionBox()
    {
        Trip trip;
        ControlPanel& ctl = trip.ctl();
        {
            // The inner block puts Trip's own handler back before the checks that follow it.
            EnabledWatch watch(trip.modal, trip.panel(), trip.ctl());
            ctl.versionButton->click();
            QVERIFY(!watch.panelEnabled);
            QVERIFY(watch.controlEnabled);
            QCOMPARE(watch.owner, &ctl);
        }
        QVERIFY(trip.panel().isEnabled());
        QCOMPARE(trip.modal.textBoxes.size(), 1);
        const QString text = trip.modal.textBoxes.front();
        QVERIFY(text.endsWith(QStringLiteral("\r\n")));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        // The text ends with a line break, so splitting five lines yields a sixth, empty piece.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QStringLiteral("機種：Q58"));
        QCOMPARE(lines[1], QStringLiteral("バージョン：4.0.0  ServiceRelease 1"));
        QCOMPARE(lines[2], QString());
        QVERIFY(!lines[3].isEmpty() && !lines[4].isEmpty());
        QCOMPARE(lines[5], QString());
    }

    void previewCopy_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("menu");
        QTest::newRow("right") << Qt::RightButton << true;
        QTest::newRow("left") << Qt::LeftButton << false;
        QTest::newRow("middle") << Qt::MiddleButton << false;
    }
    void previewCopy()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, menu);
        Trip trip;
        ControlPanel& ctl = trip.ctl();
        const QString plugin = QFINDTESTDATA("../../samples/plain.4SP");
        QVERIFY(!plugin.isEmpty());
        OptionsDialog& option = trip.option();
        trip.editOptions([&plugin](Options& o) {
            o.preview.enabled = 1;
            o.preview.plugin = plugin;
        });
        QCOMPARE(option.loadPlugin(plugin), 2);
        // Comes after the plugin is loaded, so that the reset and the step have it available to
        // draw the ticket.
        QVERIFY(showRow3(trip));
        // Both this picture and the one from the clipboard are brought to the same format, so that
        // the comparison at the end is about pixels and not about how each is stored.
        const QImage ticket = ctl.ticketPreview->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(ticket.size(), QSize(224, 112));
        QVERIFY(!isPlain(ticket));

        QClipboard* clipboard = QGuiApplication::clipboard();
        // A known text shows whether the clipboard was touched: it must survive the other buttons
        // and be gone once the picture has been copied.
        clipboard->setText(QStringLiteral("前の内容"));
        QTest::mousePress(ctl.ticketPreview, button, {}, QPoint(20, 10));
        QCOMPARE(ctl.previewMenu->isVisible(), menu);
        if (!menu) {
            QCOMPARE(clipboard->text(), QStringLiteral("前の内容"));
            return;
        }
        QCOMPARE(ctl.previewCopyAction->text(), QStringLiteral("コピー(&C)"));
        ctl.previewCopyAction->trigger();
        // Triggering the action from code does not close the menu as a click on it would, so it is
        // hidden by hand.
        ctl.previewMenu->hide();
        QCOMPARE(clipboard->text(), QString());
        QCOMPARE(clipboard->image().convertToFormat(QImage::Format_RGB32), ticket);
    }
};

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
