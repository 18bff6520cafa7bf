// Operator hotkeys: a key runs the bound control's command just as a click does,
// never a disabled, hidden or covered one, and never while the operator
// types into a field or a dialog is up; the keys survive in their own file,
// and the settings page refuses a key another action holds.
#include "AppFixture.h"
#include "FakeModal.h"
#include "app/ControlPanel.h"
#include "app/FrameBox.h"
#include "app/Hotkeys.h"
#include "platform/AppPaths.h"
#include "settings/HotkeyPage.h"
#include "settings/HotkeyStore.h"
#include "settings/KeyText.h"
#include "sound/AnnouncementTape.h"
#include "sound/SpeechEngine.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

namespace {

// A stand-in control panel: frames and buttons named as the real ones, and
// commands that count their runs under the name of the button they belong to.
class FakePanel : public QWidget
{
public:
    // Object names are the keys to everything here: commands() and the test tables find widgets by
    // them. The parents matter too, since disabling a frame disables the buttons inside it.
    FakePanel()
    {
        setObjectName(QStringLiteral("frmCtl"));
        resize(360, 180);
        // Both entry frames fill the same rectangle, so whichever was raised last covers the
        // other.
        entry[0] = frame(QStringLiteral("Frame1(0)"), this, {2, 0, 133, 175});
        entry[1] = frame(QStringLiteral("Frame1(1)"), this, {2, 0, 133, 175});
        button<QPushButton>(QStringLiteral("Command1(0)"), entry[0]);
        button<QPushButton>(QStringLiteral("Command1(1)"), entry[1]);
        // Frame1(1) was created later and would lie on top, so the first frame is raised to agree
        // with m_front starting at 0.
        bringToFront(0);
        button<QPushButton>(QStringLiteral("Command2(0)"), this);
        button<QPushButton>(QStringLiteral("Command2(1)"), this);
        button<QPushButton>(QStringLiteral("Check1"), this)->setCheckable(true);
        tape = frame(QStringLiteral("grpM_Tape"), this, {139, 84, 86, 85});
        for (const char* name : {"cmdTapeBack", "cmdTapeNext", "cmdTapeStop", "cmdTapeSet"})
            button<QPushButton>(QLatin1String(name), tape);
        QFrame* backlight = frame(QStringLiteral("Frame2"), this, {231, 4, 113, 48});
        for (int i = 0; i < 3; ++i) {
            QPushButton* b = button<QPushButton>(QStringLiteral("Option4(%1)").arg(i), backlight);
            b->setCheckable(true);
            // Auto-exclusive buttons under one parent form a group: checking one unchecks the
            // others.
            b->setAutoExclusive(true);
        }
        QFrame* scroll = frame(QStringLiteral("Frame6"), this, {230, 52, 115, 94});
        button<QCheckBox>(QStringLiteral("Check2"), scroll);
        list = new QListWidget(this);
        // Each row's text is its own index, so a digit search that got through would move the
        // current row from 0 to 3 on a typed 3.
        list->addItems({"0", "1", "2", "3"});
        list->setGeometry(140, 150, 40, 24);
        field = new QLineEdit(this);
        field->setGeometry(190, 150, 40, 24);
    }

    // Finds buttons and check boxes but not frames; those need findChild with QWidget. An unknown
    // name gives null.
    QAbstractButton* control(const QString& name) const { return findChild<QAbstractButton*>(name); }

    void bringToFront(int index)
    {
        // The stacking order and m_front have to change together, because the reset command reads
        // m_front and not the order of the widgets.
        entry[std::size_t(index)]->raise();
        m_front = index;
    }

    // As the real panel's: a checkable control changes as its click changes it.
    HotkeyCommands commands()
    {
        using A = HotkeyAction;
        HotkeyCommands table;
        // Fills one slot of the table, indexed by the action's value. The button is looked up now
        // and captured as a pointer, so the panel has to exist before the table and outlive its
        // use.
        const auto set = [this, &table](A action, const QString& name,
                                        std::function<void(QAbstractButton*)> act) {
            QAbstractButton* b = control(name);
            table[std::size_t(action)] = {[b] { return b; },
                                          [this, b, name, act] {
                                              // An empty act means that the command is just
                                              // counted; otherwise the control changes first and
                                              // the run is counted after.
                                              if (act) act(b);
                                              ++m_clicks[name];
                                          }};
        };
        // Neither toggle nor setChecked emits clicked(), so a command changes the state without
        // passing through the button's click. Toggle flips on each run, while choose leaves a
        // button that is already checked as it is.
        const auto toggle = [](QAbstractButton* b) { b->toggle(); };
        const auto choose = [](QAbstractButton* b) { b->setChecked(true); };
        set(A::DataForward, QStringLiteral("Command2(1)"), {});
        set(A::DataBack, QStringLiteral("Command2(0)"), {});
        set(A::TapeNext, QStringLiteral("cmdTapeNext"), {});
        set(A::TapeBack, QStringLiteral("cmdTapeBack"), {});
        set(A::TapeStop, QStringLiteral("cmdTapeStop"), {});
        set(A::BacklightOff, QStringLiteral("Option4(0)"), choose);
        set(A::BacklightOn1, QStringLiteral("Option4(1)"), choose);
        set(A::BacklightOn2, QStringLiteral("Option4(2)"), choose);
        set(A::DisplayClear, QStringLiteral("Check1"), toggle);
        set(A::LateNight, QStringLiteral("Check2"), toggle);
        // Both lambdas read m_front when they are called, not when the table is built. After
        // bringToFront(1) the same command answers with Command1(1) and counts under that name.
        table[std::size_t(A::Reset)] = {
            [this] { return control(QStringLiteral("Command1(%1)").arg(m_front)); },
            [this] { ++m_clicks[QStringLiteral("Command1(%1)").arg(m_front)]; }};
        return table;
    }
    // A name that never ran, or that no button has, reads as 0.
    int clicks(const QString& name) const { return m_clicks.value(name); }
    // Tests pair this with clicks(): a count of 1 for the expected control and a total of 1
    // together show that no other command ran.
    int totalClicks() const
    {
        int total = 0;
        for (const int n : m_clicks)
            total += n;
        return total;
    }

    std::array<QFrame*, 2> entry{};
    QFrame* tape = nullptr;
    QListWidget* list = nullptr;
    QLineEdit* field = nullptr;

private:
    // The parent owns the new frame, and its rectangle is in the parent's coordinates.
    static QFrame* frame(const QString& name, QWidget* parent, QRect place)
    {
        auto* f = new QFrame(parent);
        f->setObjectName(name);
        f->setGeometry(place);
        return f;
    }
    // Works for any button type that can be built from a parent alone, here QPushButton and
    // QCheckBox. The name doubles as the button's text.
    template <typename T> T* button(const QString& name, QWidget* parent)
    {
        auto* b = new T(parent);
        b->setObjectName(name);
        b->setText(name);
        b->setFocusPolicy(Qt::NoFocus); // keys go to the window, as on the real panel's face
        return b;
    }
    QHash<QString, int> m_clicks;
    // Index of the entry frame last raised by bringToFront.
    int m_front = 0;
};

// Waits until the window system has really made the window active, since strike() picks its target
// from the focus widget or the active window.
void activate(QWidget& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

} // namespace

// Lets the data tables hold this type, as addColumn and QFETCH pass their values through QVariant.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(HotkeyAction)

class TestHotkeys : public QObject
{
    Q_OBJECT

    QTemporaryDir m_exe;
    // The dispatcher is declared after the two windows it points to, so it is destroyed before
    // them; cleanup() keeps the same order.
    std::unique_ptr<FakePanel> m_panel;
    std::unique_ptr<QWidget> m_fare;
    std::unique_ptr<Hotkeys> m_keys;

    // Sends key to whichever widget has the focus in the active window.
    static void strike(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The focused widget comes first, as with real typing; the window itself gets the key when
        // nothing in it has the focus.
        QWidget* to =
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QVERIFY(to);
        QTest::keyClick(to, key, mods);
    }

    // Has to match the folder and base name given to setExeOverride in initTestCase, or the tests
    // would write one file and load another.
    QString iniPath() const { return m_exe.filePath(QStringLiteral("Q58.ini")); }

    // Replaces the whole file. The local QFile closes on return, so a load that follows reads the
    // complete text.
    void writeIni(const QString& text) const
    {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends the user folders to test locations, so the fallback path checked in
        // fileBesideTheSettingsFile is not the user's own configuration folder.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_exe.isValid());
        // From here on the program's folder is the temporary one, and the settings file is Q58.ini
        // inside it.
        setExeOverride(m_exe.path(), QStringLiteral("Q58"));
    }

    // Runs before every test function and every data row, so each starts with counters at 0, the
    // first entry frame in front and a new dispatcher.
    void init()
    {
        m_panel = std::make_unique<FakePanel>();
        m_fare = std::make_unique<QWidget>();
        m_fare->setObjectName(QStringLiteral("Form1"));
        m_fare->resize(200, 100);
        m_keys = std::make_unique<Hotkeys>(m_panel.get(), m_fare.get(), m_panel->commands());
        m_panel->show();
        // The fare window is built but not shown; a row that wants its keys to come from there
        // activates it itself.
        activate(*m_panel);
    }

    void cleanup()
    {
        // The dispatcher holds pointers to both windows, so it goes first.
        m_keys.reset();
        m_fare.reset();
        m_panel.reset();
        // A file left behind would supply the stored keys of the next row. Where a test wrote
        // none, remove just returns false.
        QFile::remove(iniPath());
    }

    // Every default key text names the key the operator knows by that name.
    void defaultKeysAreRealKeys_data()
    {
        // Ten actions are listed. LateNight is missing because it has no default key to name.
        QTest::addColumn<HotkeyAction>("action");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("PageDown") << HotkeyAction::DataForward << Qt::Key_PageDown;
        QTest::newRow("PageUp") << HotkeyAction::DataBack << Qt::Key_PageUp;
        QTest::newRow("Space") << HotkeyAction::TapeNext << Qt::Key_Space;
        QTest::newRow("Backspace") << HotkeyAction::TapeBack << Qt::Key_Backspace;
        QTest::newRow("Escape") << HotkeyAction::TapeStop << Qt::Key_Escape;
        QTest::newRow("F5") << HotkeyAction::Reset << Qt::Key_F5;
        QTest::newRow("1") << HotkeyAction::BacklightOff << Qt::Key_1;
        QTest::newRow("2") << HotkeyAction::BacklightOn1 << Qt::Key_2;
        QTest::newRow("3") << HotkeyAction::BacklightOn2 << Qt::Key_3;
        QTest::newRow("Delete") << HotkeyAction::DisplayClear << Qt::Key_Delete;
    }
    void defaultKeysAreRealKeys()
    {
        QFETCH(HotkeyAction, action);
        QFETCH(Qt::Key, key);
        // The text is parsed by Qt itself and not by the program's own normalizing, so the check
        // does not lean on the code under test.
        const QKeySequence sequence =
            QKeySequence::fromString(KeyBindings().key(action), QKeySequence::PortableText);
        // An empty text would give a sequence of length 0, so the length is checked before the
        // first key is read.
        QCOMPARE(sequence.count(), 1);
        QCOMPARE(sequence[0], QKeyCombination(key));
    }

    // A hotkey runs the control's command, from either window.
    void keyPressesItsControl_data()
    {
        QTest::addColumn<bool>("fromFarePanel");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("control");
        // Eight keys from each of the two windows make 16 rows, with the window named in the row's
        // title.
        for (const bool fare : {false, true}) {
            const char* from = fare ? "fare panel" : "control panel";
            QTest::addRow("%s PageDown", from) << fare << Qt::Key_PageDown << "Command2(1)";
            QTest::addRow("%s PageUp", from) << fare << Qt::Key_PageUp << "Command2(0)";
            QTest::addRow("%s Space", from) << fare << Qt::Key_Space << "cmdTapeNext";
            QTest::addRow("%s Backspace", from) << fare << Qt::Key_Backspace << "cmdTapeBack";
            QTest::addRow("%s Escape", from) << fare << Qt::Key_Escape << "cmdTapeStop";
            // FakePanel starts with entry 0 in front, so the reset key belongs to Command1(0)
            // here.
            QTest::addRow("%s F5", from) << fare << Qt::Key_F5 << "Command1(0)";
            QTest::addRow("%s 3", from) << fare << Qt::Key_3 << "Option4(2)";
            QTest::addRow("%s Delete", from) << fare << Qt::Key_Delete << "Check1";
        }
    }
    void keyPressesItsControl()
    {
        QFETCH(bool, fromFarePanel);
        QFETCH(Qt::Key, key);
        QFETCH(QString, control);
        // The key then goes to a window that has none of the buttons, and the command must still
        // run on the control panel.
        if (fromFarePanel) activate(*m_fare);
        strike(key);
        QCOMPARE(m_panel->clicks(control), 1);
        QCOMPARE(m_panel->totalClicks(), 1);
    }

    // Toggles and option buttons change state as a mouse click changes them.
    void checkableControlsToggle()
    {
        QAbstractButton* clear = m_panel->control(QStringLiteral("Check1"));
        strike(Qt::Key_Delete);
        QVERIFY(clear->isChecked());
        strike(Qt::Key_Delete);
        QVERIFY(!clear->isChecked());

        strike(Qt::Key_2);
        QVERIFY(m_panel->control(QStringLiteral("Option4(1)"))->isChecked());
        // Key 1 checks Option4(0), and the exclusive group unchecks Option4(1), which key 2 had
        // just checked.
        strike(Qt::Key_1);
        QVERIFY(m_panel->control(QStringLiteral("Option4(0)"))->isChecked());
        QVERIFY(!m_panel->control(QStringLiteral("Option4(1)"))->isChecked());

        // The late-night switch has no key until the operator gives it one.
        KeyBindings bindings;
        // A fresh KeyBindings holds the defaults, so binding N adds one key and leaves the others
        // as they were.
        QVERIFY(bindings.bind(HotkeyAction::LateNight, QStringLiteral("N")));
        m_keys->setBindings(bindings);
        strike(Qt::Key_N);
        QVERIFY(qobject_cast<QCheckBox*>(m_panel->control(QStringLiteral("Check2")))->isChecked());
    }

    // What a mouse cannot press, a hotkey does not press either.
    void unreachableControlsAreLeftAlone_data()
    {
        // The name tells which widget to disable; a leading minus means to hide it instead, so
        // -Command2(0) hides Command2(0).
        QTest::addColumn<QString>("disable");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("disabled button") << "Command2(1)" << Qt::Key_PageDown;
        // The frame is disabled and not the button: cmdTapeNext counts as disabled through its
        // parent.
        QTest::newRow("disabled frame") << "grpM_Tape" << Qt::Key_Space;
        QTest::newRow("disabled late-night frame") << "Frame6" << Qt::Key_N;
        QTest::newRow("hidden button") << "-Command2(0)" << Qt::Key_PageUp;
    }
    void unreachableControlsAreLeftAlone()
    {
        QFETCH(QString, disable);
        QFETCH(Qt::Key, key);
        KeyBindings bindings;
        // N is bound in every row, although one row strikes it. Without the binding, the
        // late-night row would pass simply because the key did nothing.
        QVERIFY(bindings.bind(HotkeyAction::LateNight, QStringLiteral("N")));
        m_keys->setBindings(bindings);
        if (disable.startsWith(QLatin1Char('-')))
            m_panel->findChild<QWidget*>(disable.mid(1))->hide();
        else
            m_panel->findChild<QWidget*>(disable)->setEnabled(false);
        strike(key);
        QCOMPARE(m_panel->totalClicks(), 0);
    }

    // Reset presses the reset button of the entry panel in front only.
    void resetTakesTheFrontEntryPanel()
    {
        strike(Qt::Key_F5);
        QCOMPARE(m_panel->clicks(QStringLiteral("Command1(0)")), 1);
        m_panel->bringToFront(1);
        strike(Qt::Key_F5);
        QCOMPARE(m_panel->clicks(QStringLiteral("Command1(1)")), 1);
        // The second press must leave the first button's count where it was.
        QCOMPARE(m_panel->clicks(QStringLiteral("Command1(0)")), 1);
        // The front one disabled: the covered one stays untouched.
        m_panel->control(QStringLiteral("Command1(1)"))->setEnabled(false);
        strike(Qt::Key_F5);
        // The two earlier presses make up the 2; the press on the disabled front button added
        // nothing, for either entry.
        QCOMPARE(m_panel->totalClicks(), 2);
    }

    // Keys meant for a text field or a dialog stay theirs.
    void keysForOthersAreNotTaken()
    {
        m_panel->field->setFocus();
        QTRY_VERIFY(m_panel->field->hasFocus());
        // Both keys have a default action, the backlight and data forward. The digit must arrive
        // as text, and PageDown, which types nothing, must not reach its command either.
        QTest::keyClick(m_panel->field, Qt::Key_1);
        QTest::keyClick(m_panel->field, Qt::Key_PageDown);
        QCOMPARE(m_panel->field->text(), QStringLiteral("1"));
        QCOMPARE(m_panel->totalClicks(), 0);

        // A list's search by typed digit gives way: the digit keys are the
        // backlight's, wherever the focus is outside a text field.
        m_panel->list->setFocus();
        QTRY_VERIFY(m_panel->list->hasFocus());
        // Starting from row 0 makes a digit search visible, as it would jump to row 3.
        m_panel->list->setCurrentRow(0);
        QTest::keyClick(m_panel->list, Qt::Key_3);
        QCOMPARE(m_panel->list->currentRow(), 0);
        QCOMPARE(m_panel->clicks(QStringLiteral("Option4(2)")), 1);
        m_panel->list->clearFocus();

        QDialog dialog(m_panel.get());
        // Modality has to be set before the dialog is shown to take effect.
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QApplication::activeModalWidget());
        // The key is sent straight to the panel behind the dialog, so the zero count does not come
        // from the dialog having swallowed it.
        QTest::keyClick(m_panel.get(), Qt::Key_PageUp);
        QCOMPARE(m_panel->clicks(QStringLiteral("Command2(0)")), 0);
    }

    void heldKeyPressesOnce()
    {
        // One true press, then three events marked as auto-repeat, then the release: four press
        // events in all, of which one may count.
        QTest::keyPress(m_panel.get(), Qt::Key_PageDown);
        // Repeats as the window system sends them, past the shortcuts.
        for (int i = 0; i < 3; ++i)
            qt_handleKeyEvent(m_panel->windowHandle(), QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier,
                              QString(), true);
        QTest::keyRelease(m_panel.get(), Qt::Key_PageDown);
        QCOMPARE(m_panel->clicks(QStringLiteral("Command2(1)")), 1);
    }

    // A button with the focus does not take Space for its own press: the
    // key is the tape's, as it is with the focus anywhere but in a text field.
    void focusedButtonGivesWay()
    {
        // A local child of the panel: it is destroyed when the test ends, before cleanup() deletes
        // the panel, and so is not deleted twice.
        QPushButton other(QStringLiteral("other"), m_panel.get());
        other.setGeometry(240, 150, 40, 24);
        other.show();
        // A focused push button normally clicks itself on Space. The spy would catch that, even
        // though the button belongs to no command.
        QSignalSpy pressed(&other, &QAbstractButton::clicked);
        other.setFocus();
        QTRY_VERIFY(other.hasFocus());
        QTest::keyClick(&other, Qt::Key_Space);
        QCOMPARE(m_panel->clicks(QStringLiteral("cmdTapeNext")), 1);
        QCOMPARE(pressed.count(), 0);
    }

    void rebindingMovesTheKey()
    {
        KeyBindings bindings;
        QVERIFY(bindings.bind(HotkeyAction::DataForward, QStringLiteral("Shift+Right")));
        // PgDown is free by now, because the line above moved DataForward away from it. The other
        // order would ask for a key that DataForward still holds.
        QVERIFY(bindings.bind(HotkeyAction::DataBack, QStringLiteral("PgDown")));
        m_keys->setBindings(bindings);
        // The binding is Shift+Right, so Right without Shift must run nothing.
        strike(Qt::Key_Right);
        QCOMPARE(m_panel->totalClicks(), 0);
        strike(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(m_panel->clicks(QStringLiteral("Command2(1)")), 1);
        // The key that used to send the data forward now runs data back, and the old binding must
        // be gone.
        strike(Qt::Key_PageDown);
        QCOMPARE(m_panel->clicks(QStringLiteral("Command2(0)")), 1);
        // A symbol typed with Shift is the symbol.
        QVERIFY(bindings.bind(HotkeyAction::TapeBack, QStringLiteral("!")));
        m_keys->setBindings(bindings);
        strike(Qt::Key_Exclam, Qt::ShiftModifier);
        QCOMPARE(m_panel->clicks(QStringLiteral("cmdTapeBack")), 1);
        // Some keyboard layouts type this symbol without Shift, so the binding has to answer with
        // and without it; the count goes from 1 to 2.
        strike(Qt::Key_Exclam);
        QCOMPARE(m_panel->clicks(QStringLiteral("cmdTapeBack")), 2);
        // A keypad key is its main-keyboard twin.
        strike(Qt::Key_3, Qt::KeypadModifier);
        QCOMPARE(m_panel->clicks(QStringLiteral("Option4(2)")), 1);
    }

    // A press reads as the key a key field records for it.
    void pressAsKeyText_data()
    {
        // The text column is what the press would type. Together with the key it decides whether
        // Shift belongs to the binding or merely picked the symbol.
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << Qt::Key_PageDown << Qt::KeyboardModifiers() << ""
                               << "PgDown";
        // Shift stays part of the key for named keys, letters and Space, which are the same key
        // with or without it. It is dropped for the exclamation mark, where it chose the
        // character.
        QTest::newRow("shift on a named key")
            << Qt::Key_PageDown << Qt::KeyboardModifiers(Qt::ShiftModifier) << ""
            << "Shift+PgDown";
        QTest::newRow("shift on a letter") << Qt::Key_A << Qt::KeyboardModifiers(Qt::ShiftModifier) << "A"
                                           << "Shift+A";
        QTest::newRow("shift that picks a symbol")
            << Qt::Key_Exclam << Qt::KeyboardModifiers(Qt::ShiftModifier) << "!"
            << "!";
        QTest::newRow("shift on space") << Qt::Key_Space << Qt::KeyboardModifiers(Qt::ShiftModifier) << " "
                                        << "Shift+Space";
        QTest::newRow("ctrl symbol") << Qt::Key_Comma << Qt::KeyboardModifiers(Qt::ControlModifier) << ","
                                     << "Ctrl+,";
        QTest::newRow("keypad") << Qt::Key_1 << Qt::KeyboardModifiers(Qt::KeypadModifier) << "1"
                                << "1";
        // A modifier by itself is no key to bind, so the expected text is empty, as it is for an
        // unknown key.
        QTest::newRow("modifier alone") << Qt::Key_Control << Qt::KeyboardModifiers(Qt::ControlModifier) << ""
                                        << "";
        QTest::newRow("unknown") << Qt::Key_unknown << Qt::KeyboardModifiers() << ""
                                 << "";
    }
    void pressAsKeyText()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QCOMPARE(keyTextOf(press), expected);
        // A recorded text must already be in normal form, so normalizing returns it unchanged.
        // Otherwise a press and a stored key could differ in spelling and never match.
        if (!expected.isEmpty()) QCOMPARE(normalizeKeyText(expected), std::optional<QString>(expected));
    }

    // The real control panel's commands belong to its buttons, and act as
    // their clicks do.
    void realControlPanelCarriesEveryControl_data()
    {
        QTest::addColumn<HotkeyAction>("action");
        QTest::addColumn<QString>("control");
        QTest::newRow("data forward") << HotkeyAction::DataForward << "Command2(1)";
        QTest::newRow("data back") << HotkeyAction::DataBack << "Command2(0)";
        QTest::newRow("tape next") << HotkeyAction::TapeNext << "cmdTapeNext";
        QTest::newRow("tape back") << HotkeyAction::TapeBack << "cmdTapeBack";
        QTest::newRow("tape stop") << HotkeyAction::TapeStop << "cmdTapeStop";
        // In a fresh panel this is the digit lists' reset button, as the next test shows that the
        // lists start in front.
        QTest::newRow("reset") << HotkeyAction::Reset << "Command1(0)";
        QTest::newRow("backlight off") << HotkeyAction::BacklightOff << "Option4(0)";
        QTest::newRow("backlight on1") << HotkeyAction::BacklightOn1 << "Option4(1)";
        QTest::newRow("backlight on2") << HotkeyAction::BacklightOn2 << "Option4(2)";
        QTest::newRow("display clear") << HotkeyAction::DisplayClear << "Check1";
        QTest::newRow("late night") << HotkeyAction::LateNight << "Check2";
    }
    void realControlPanelCarriesEveryControl()
    {
        QFETCH(HotkeyAction, action);
        QFETCH(QString, control);
        // The factory hands back no engine, so the fixture runs without speech. It has to be set
        // before AppFixture is built.
        setSpeechEngineFactory([] { return std::unique_ptr<SpeechEngine>(); });
        test::AppFixture app;
        ControlPanel& ctl = app.controlPanel();
        const HotkeyCommands commands = ctl.hotkeyCommands();
        const HotkeyCommand& command = commands[std::size_t(action)];
        // Calling an empty std::function throws, so both are checked before control() is called.
        QVERIFY(command.control && command.run);
        QCOMPARE(command.control(), ctl.findChild<QAbstractButton*>(control));
        // Takes the override back so that it does not stay in force for later tests.
        setSpeechEngineFactory({});
    }

    void realControlPanelResetsFromTheFrontEntry()
    {
        setSpeechEngineFactory([] { return std::unique_ptr<SpeechEngine>(); });
        test::AppFixture app;
        ControlPanel& ctl = app.controlPanel();
        const HotkeyCommands commands = ctl.hotkeyCommands();
        // A reference into the local table, which has to stay alive as long as it is used. The
        // same command is asked again after each change of the front entry, so its control must be
        // looked up at the call.
        const HotkeyCommand& reset = commands[std::size_t(HotkeyAction::Reset)];
        QCOMPARE(reset.control(), ctl.listResetButton); // the digit lists start in front
        // Entry index 0 is the keypad and 1 the digit lists.
        ctl.bringEntryToFront(0);
        QCOMPARE(reset.control(), ctl.keypadResetButton);
        ctl.bringEntryToFront(1);
        QCOMPARE(reset.control(), ctl.listResetButton);
        setSpeechEngineFactory({});
    }

    // The toggles and the backlight buttons change as a click changes them.
    void realControlPanelTogglesAsAClick()
    {
        setSpeechEngineFactory([] { return std::unique_ptr<SpeechEngine>(); });
        test::AppFixture app;
        ControlPanel& ctl = app.controlPanel();
        // A hidden control cannot be triggered, so the panel has to be shown first.
        ctl.show();
        {
            // The inner block ends the dispatcher before the fixture and its panel go. No fare
            // window is given, and trigger() is called directly, so no key events or focus are
            // involved.
            const Hotkeys keys(&ctl, nullptr, ctl.hotkeyCommands());
            // Display clear waits for the first reset, as its button does.
            QVERIFY(!keys.trigger(HotkeyAction::DisplayClear));
            QVERIFY(!ctl.displayClearButton->isChecked());
            // Enabled by hand, in place of the first reset that the button waits for.
            ctl.displayClearButton->setEnabled(true);
            QVERIFY(keys.trigger(HotkeyAction::DisplayClear));
            QVERIFY(ctl.displayClearButton->isChecked());
            QVERIFY(keys.trigger(HotkeyAction::DisplayClear));
            QVERIFY(!ctl.displayClearButton->isChecked());
            QVERIFY(keys.trigger(HotkeyAction::BacklightOn2));
            QVERIFY(ctl.backlightButtons[2]->isChecked());
            QVERIFY(keys.trigger(HotkeyAction::BacklightOff));
            QVERIFY(ctl.backlightButtons[0]->isChecked());
            QVERIFY(!ctl.backlightButtons[2]->isChecked());
            // The starting state is read and not assumed, so the check holds whether the box
            // begins on or off.
            const bool lateNight = ctl.lateNightBox->isChecked();
            QVERIFY(keys.trigger(HotkeyAction::LateNight));
            QCOMPARE(ctl.lateNightBox->isChecked(), !lateNight);
        }
        setSpeechEngineFactory({});
    }

    // ---- the hotkey file ----

    void fileBesideTheSettingsFile()
    {
        // With the temporary folder as the program's folder, the path is the one initTestCase
        // arranged.
        QCOMPARE(preferencesFilePath(), iniPath());
        // An executable folder that takes no files: the user's configuration folder.
        setExeOverride(m_exe.filePath(QStringLiteral("missing")), QStringLiteral("Q58"));
        // The answer is kept and the proper folder restored before the comparison, so a mismatch
        // does not leave later tests with the missing folder.
        const QString fallback = preferencesFilePath();
        setExeOverride(m_exe.path(), QStringLiteral("Q58"));
        QCOMPARE(fallback, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                               QStringLiteral("/q58/Q58.ini"));
    }

    void keysSurviveSaving_data()
    {
        QTest::addColumn<HotkeyAction>("action");
        QTest::addColumn<QString>("key");
        QTest::newRow("function key") << HotkeyAction::DataForward << "Shift+F9";
        // The punctuation rows use characters that an ini file can give a meaning of its own, such
        // as the comma that separates list values. They have to come back exactly as bound.
        QTest::newRow("comma") << HotkeyAction::DataBack << ",";
        QTest::newRow("ctrl comma") << HotkeyAction::TapeNext << "Ctrl+,";
        QTest::newRow("semicolon") << HotkeyAction::TapeBack << ";";
        QTest::newRow("equals") << HotkeyAction::TapeStop << "=";
        QTest::newRow("backslash") << HotkeyAction::Reset << "\\";
        QTest::newRow("hash") << HotkeyAction::BacklightOff << "#";
        QTest::newRow("quote") << HotkeyAction::BacklightOn1 << "\"";
        // DisplayClear has a default key, so an empty binding must be stored as such; if it were
        // read back as missing, Delete would return.
        QTest::newRow("unbound") << HotkeyAction::DisplayClear << "";
    }
    void keysSurviveSaving()
    {
        QFETCH(HotkeyAction, action);
        QFETCH(QString, key);
        KeyBindings bindings;
        QVERIFY(bindings.bind(action, key));
        QVERIFY(saveHotkeys(bindings));
        QVERIFY(QFile::exists(iniPath()));
        const KeyBindings loaded = loadHotkeys();
        QCOMPARE(loaded.key(action), key);
        // Compares the whole table, so saving one changed key must not disturb any other action.
        QCOMPARE(loaded, bindings);
    }

    void storedEntriesChecked_data()
    {
        // Holds the lines to put under the Hotkeys heading. An empty text means that no file is
        // written.
        QTest::addColumn<QString>("file");
        QTest::addColumn<HotkeyAction>("action");
        QTest::addColumn<QString>("key");
        QTest::newRow("no file") << "" << HotkeyAction::DataForward << "PgDown";
        QTest::newRow("letter case") << "dataForward=pgdown" << HotkeyAction::DataForward << "PgDown";
        QTest::newRow("not a key") << "dataForward=Foo+Bar" << HotkeyAction::DataForward << "PgDown";
        QTest::newRow("unknown modifier") << "dataForward=Hyper+F2" << HotkeyAction::DataForward << "PgDown";
        // The quotes keep the comma inside one value, so the loader sees a sequence of two keys,
        // which is not a usable binding, and the default stands.
        QTest::newRow("two keys") << "dataForward=\"Ctrl+A, Ctrl+B\"" << HotkeyAction::DataForward
                                  << "PgDown";
        QTest::newRow("modifier only") << "dataForward=Ctrl" << HotkeyAction::DataForward << "PgDown";
        QTest::newRow("empty stays unbound") << "dataForward=" << HotkeyAction::DataForward << "";
        // LateNight takes PgDown from the file. DataForward has no entry, and its default is that
        // same key, so it ends up with none.
        QTest::newRow("chosen key wins over a default")
            << "lateNight=PgDown" << HotkeyAction::DataForward << ""; // dataForward lost its default
        QTest::newRow("chosen key taken") << "lateNight=PgDown" << HotkeyAction::LateNight << "PgDown";
        // Both ask for F9. DataForward keeps it, and DataBack goes back to its own default, which
        // is still free.
        QTest::newRow("duplicate falls back to default")
            << "dataForward=F9\ndataBack=F9" << HotkeyAction::DataBack << "PgUp";
        // As above, but reset has chosen PgUp, so DataBack finds both F9 and its default taken and
        // is left unbound.
        QTest::newRow("duplicate, default held too")
            << "dataForward=F9\ndataBack=F9\nreset=PgUp" << HotkeyAction::DataBack << "";
        // QSettings splits an unquoted value at its commas into a list, so the loader has to put
        // the parts together again to get Ctrl and comma back.
        QTest::newRow("unquoted comma") << "tapeNext=Ctrl+," << HotkeyAction::TapeNext << "Ctrl+,";
        // The name is no known action, so its value must not take PgUp away from DataBack.
        QTest::newRow("unknown entries ignored") << "somethingElse=PgUp" << HotkeyAction::DataBack << "PgUp";
    }
    void storedEntriesChecked()
    {
        QFETCH(QString, file);
        QFETCH(HotkeyAction, action);
        QFETCH(QString, key);
        if (!file.isEmpty()) writeIni(QStringLiteral("[Hotkeys]\n") + file + QLatin1Char('\n'));
        const KeyBindings loaded = loadHotkeys();
        QCOMPARE(loaded.key(action), key);
        // Whatever was stored, no key ends up on two actions.
        QSet<QString> keys;
        for (const HotkeyActionSpec& item : hotkeyActions()) {
            const QString k = loaded.key(item.action);
            // Several actions may be unbound at once, so empty keys are left out of the duplicate
            // check.
            if (k.isEmpty()) continue;
            QVERIFY2(!keys.contains(k), qPrintable(k));
            keys.insert(k);
        }
    }

    void normalizing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normal");
        // Where this is false, the normal column is not looked at, as there is no result to
        // compare.
        QTest::addColumn<bool>("valid");
        QTest::newRow("canonical") << "Ctrl+PgDown"
                                   << "Ctrl+PgDown" << true;
        QTest::newRow("case and spaces") << " ctrl+pgdown "
                                         << "Ctrl+PgDown" << true;
        // An empty text is valid and means unbound; it must not be confused with a text that fails
        // to parse.
        QTest::newRow("empty") << ""
                               << "" << true;
        QTest::newRow("garbage") << "Foo"
                                 << "" << false;
        QTest::newRow("two keys") << "A, B"
                                  << "" << false;
        // The keypad mark is dropped, which matches a keypad press running the same action as the
        // main key.
        QTest::newRow("keypad key") << "Num+1"
                                    << "1" << true;
        QTest::newRow("keypad with ctrl") << "Ctrl+Num+PgDown"
                                          << "Ctrl+PgDown" << true;
    }
    void normalizing()
    {
        QFETCH(QString, text);
        QFETCH(QString, normal);
        QFETCH(bool, valid);
        const std::optional<QString> result = normalizeKeyText(text);
        QCOMPARE(bool(result), valid);
        // The result is read only after the line above has shown that its presence agrees with the
        // valid column.
        if (valid) QCOMPARE(*result, normal);
    }

    // ---- the settings page ----

    void pageRefusesATakenKey()
    {
        // Declared before the page, so it is still there to collect messages while the page is
        // being destroyed.
        test::FakeModal modal;
        HotkeyPage page;
        activate(page);
        QKeySequenceEdit* back = page.editFor(HotkeyAction::DataBack);
        back->setFocus();
        QTRY_VERIFY(back->hasFocus());

        // PageDown is DataForward's by default. The field must go back to PageUp, and the pending
        // keys must stay at the defaults.
        QTest::keyClick(back, Qt::Key_PageDown);
        QCOMPARE(modal.messages.size(), 1);
        QCOMPARE(modal.messages[0].text, QStringLiteral("このキーは「データ送り」に割り当て済みです。"));
        QCOMPARE(back->keySequence(), QKeySequence(Qt::Key_PageUp));
        QCOMPARE(page.pending(), KeyBindings::defaults());

        // A free key is taken at once, one key only.
        QTest::keyClick(back, Qt::Key_F9, Qt::ControlModifier);
        // A key sequence field can collect several presses into one sequence. Here the second
        // press replaces the first, so Ctrl+F9 followed by F10 leaves F10 alone.
        QTest::keyClick(back, Qt::Key_F10);
        QCOMPARE(back->keySequence(), QKeySequence(Qt::Key_F10));
        QCOMPARE(page.pending().key(HotkeyAction::DataBack), QStringLiteral("F10"));
        // The old key is free now for another action.
        QKeySequenceEdit* late = page.editFor(HotkeyAction::LateNight);
        late->setFocus();
        QTRY_VERIFY(late->hasFocus());
        // PageUp was given up when DataBack moved to F10, so this is accepted with no second
        // message.
        QTest::keyClick(late, Qt::Key_PageUp);
        QCOMPARE(page.pending().key(HotkeyAction::LateNight), QStringLiteral("PgUp"));
        QCOMPARE(modal.messages.size(), 1);

        // The clear button leaves the action without a key.
        late->clear();
        QCOMPARE(page.pending().key(HotkeyAction::LateNight), QString());
        // Leaving the field keeps what it shows.
        back->setFocus();
        QTRY_VERIFY(back->hasFocus());
        QCOMPARE(page.pending().key(HotkeyAction::LateNight), QString());
    }

    // A real message box takes the focus from the field, which then reports
    // its key once more: the refusal still shows one box, and the field
    // shows the key it had.
    void refusalShowsOneBoxWhenTheFieldLosesTheFocus()
    {
        test::FakeModal modal;
        HotkeyPage page;
        activate(page);
        QKeySequenceEdit* back = page.editFor(HotkeyAction::DataBack);
        back->setFocus();
        QTRY_VERIFY(back->hasFocus());
        // The hook runs while the refusal is being shown, which is the moment when a real box
        // would take the focus away.
        modal.whileMessageShows = [](const MessageRequest&) {
            if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        };
        QTest::keyClick(back, Qt::Key_PageDown);
        QCOMPARE(modal.messages.size(), 1);
        QCOMPARE(back->keySequence(), QKeySequence(Qt::Key_PageUp));
        QCOMPARE(page.pending(), KeyBindings::defaults());
    }

    void pageAppliesAndRestoresDefaults()
    {
        test::FakeModal modal;
        KeyBindings start;
        // Differs from the defaults in one action, so a reset to the defaults can be told apart
        // from this table.
        QVERIFY(start.bind(HotkeyAction::TapeNext, QStringLiteral("Ctrl+Space")));
        HotkeyPage page(start);
        QCOMPARE(page.size(), QSize(440, 300));
        QCOMPARE(page.editFor(HotkeyAction::TapeNext)->keySequence(),
                 QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_Space)));

        QSignalSpy applied(&page, &HotkeyPage::applied);
        // Applying stores the keys and signals once; the load that follows reads them back from
        // the file.
        QVERIFY(page.apply());
        QCOMPARE(applied.count(), 1);
        QCOMPARE(loadHotkeys(), start);

        // The button changes the pending keys and the fields, while the file waits for the next
        // apply.
        page.findChild<QPushButton*>(QStringLiteral("hotkeyDefaults"))->click();
        QCOMPARE(page.pending(), KeyBindings::defaults());
        QCOMPARE(page.editFor(HotkeyAction::TapeNext)->keySequence(), QKeySequence(Qt::Key_Space));
        QCOMPARE(loadHotkeys(), start); // nothing stored before apply
        QVERIFY(page.apply());
        QCOMPARE(loadHotkeys(), KeyBindings::defaults());
        QVERIFY(modal.messages.isEmpty());

        // The applied keys drive the dispatcher.
        connect(&page, &HotkeyPage::applied, m_keys.get(), &Hotkeys::setBindings);
        QVERIFY(page.pending().key(HotkeyAction::DataForward) == QStringLiteral("PgDown"));
        // Setting the keys on the page changes what is pending; the apply after it sends the
        // signal that carries them to the dispatcher.
        page.setBindings(start);
        page.apply();
        QCOMPARE(m_keys->bindings(), start);
    }
};

QTEST_MAIN(TestHotkeys)
#include "test_hotkeys.moc"
