// The hotkey table and its one rule: no key on two actions.
#include "settings/core/KeyBindings.h"

#include <QSet>
#include <QTest>

using namespace q58;

// Makes the enum known to QMetaType, which carries the action column of conflictRefused_data from
// addColumn to QFETCH.
Q_DECLARE_METATYPE(HotkeyAction)

class TestKeyBindings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt pairs this with defaults() by the _data suffix and runs that test once per row. The ids
    // are matched exactly by actionById, so a renamed id fails here.
    void defaults_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("key");
        QTest::newRow("data forward") << "dataForward"
                                      << "PgDown";
        QTest::newRow("data back") << "dataBack"
                                   << "PgUp";
        QTest::newRow("tape next") << "tapeNext"
                                   << "Space";
        QTest::newRow("tape back") << "tapeBack"
                                   << "Backspace";
        QTest::newRow("tape stop") << "tapeStop"
                                   << "Esc";
        QTest::newRow("reset") << "reset"
                               << "F5";
        QTest::newRow("backlight off") << "backlightOff"
                                       << "1";
        QTest::newRow("backlight on1") << "backlightOn1"
                                       << "2";
        QTest::newRow("backlight on2") << "backlightOn2"
                                       << "3";
        QTest::newRow("display clear") << "displayClear"
                                       << "Del";
        // An empty key stands for "not assigned", so this row also covers the lookup that must
        // find nothing.
        QTest::newRow("late night") << "lateNight"
                                    << "";
    }
    void defaults()
    {
        QFETCH(QString, id);
        QFETCH(QString, key);
        const std::optional<HotkeyAction> action = actionById(id);
        // QVERIFY leaves the test on failure, so the dereferences below run only when the optional
        // holds an action.
        QVERIFY(action);
        QCOMPARE(specOf(*action).action, *action);
        QCOMPARE(KeyBindings().key(*action), key);
        // Looking up "PgDown" must lead back to dataForward, but looking up the empty key must not
        // lead to lateNight, although lateNight holds it.
        QCOMPARE(KeyBindings().actionFor(key), key.isEmpty() ? std::nullopt : action);
    }

    void tableIsConsistent()
    {
        // Sets drop repeats, so a size equal to kHotkeyActionCount shows both that the table is
        // complete and that no id or label occurs twice.
        QSet<QString> ids, labels;
        for (std::size_t i = 0; i < hotkeyActions().size(); ++i) {
            const HotkeyActionSpec& item = hotkeyActions()[i];
            // The table order must follow the enum values: entry i describes the action whose
            // value is i. An enum value inserted without its row in the same place fails here.
            QCOMPARE(static_cast<std::size_t>(item.action), i);
            ids.insert(QLatin1String(item.id));
            labels.insert(QString::fromUtf16(item.label));
        }
        QCOMPARE(ids.size(), qsizetype(kHotkeyActionCount));
        QCOMPARE(labels.size(), qsizetype(kHotkeyActionCount));
        QCOMPARE(actionById(QStringLiteral("DataForward")), std::nullopt); // ids are exact
        QCOMPARE(actionById(QString()), std::nullopt);
    }

    void conflictRefused_data()
    {
        QTest::addColumn<HotkeyAction>("action");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("another's default") << HotkeyAction::DataBack << "PgDown"
                                           << "このキーは「データ送り」に割り当て済みです。";
        // "pgup" collides with the default "PgUp", so keys that differ only in letter case count
        // as the same key.
        QTest::newRow("letter case differs") << HotkeyAction::LateNight << "pgup"
                                             << "このキーは「データ戻し」に割り当て済みです。";
        QTest::newRow("backlight digit") << HotkeyAction::Reset << "3"
                                         << "このキーは「バックライト ON2」に割り当て済みです。";
    }
    void conflictRefused()
    {
        QFETCH(HotkeyAction, action);
        QFETCH(QString, key);
        QFETCH(QString, message);
        KeyBindings bindings;
        const BindResult result = bindings.bind(action, key);
        QVERIFY(!result);
        QCOMPARE(result.message, message);
        // A refused bind must leave the whole table as it was, not just the action that asked.
        QCOMPARE(bindings, KeyBindings::defaults()); // nothing moved
    }

    // The steps build on one another: PgDown must be released by DataForward before LateNight can
    // take it.
    void rebinding()
    {
        KeyBindings bindings;
        // The same key again, and no key for several actions, are no conflicts.
        QVERIFY(bindings.bind(HotkeyAction::DataForward, QStringLiteral("PgDown")));
        QVERIFY(bindings.bind(HotkeyAction::DataForward, QString()));
        QVERIFY(bindings.bind(HotkeyAction::TapeNext, QString()));
        QCOMPARE(bindings.actionFor(QString()), std::nullopt);
        // A freed key can go to another action; the old holder no longer answers.
        QVERIFY(bindings.bind(HotkeyAction::LateNight, QStringLiteral("PgDown")));
        QCOMPARE(bindings.actionFor(QStringLiteral("PgDown")), HotkeyAction::LateNight);
        QVERIFY(bindings.bind(HotkeyAction::LateNight, QStringLiteral("Ctrl+N")));
        // Binding Ctrl+N replaces PgDown rather than adding a second key, so PgDown is free again.
        QCOMPARE(bindings.actionFor(QStringLiteral("PgDown")), std::nullopt);
        QCOMPARE(bindings.key(HotkeyAction::LateNight), QStringLiteral("Ctrl+N"));

        const KeyBindings none = KeyBindings::none();
        for (const HotkeyActionSpec& item : hotkeyActions())
            QVERIFY(none.key(item.action).isEmpty());
    }
};

// Runs under QCoreApplication, so the code tested here has to work without a GUI. The .moc include
// that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestKeyBindings)
#include "test_keybindings.moc"
