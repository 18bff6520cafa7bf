// The trip session without any window: what its commands signal, in order,
// on fare data files written here, with waits that do not wait and sounds
// that are only recorded.
#include "FakeWaits.h"
#include "RecordingPlayer.h"
#include "platform/AppPaths.h"
#include "platform/Waits.h"
#include "sound/core/AnnouncementFile.h"
#include "trip/TripSession.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace q58;

namespace {

// n records: record r is named "停<r>", issues ticket r and has cell s = 100 r + s.
std::vector<FareRecord> numberedRecords(int n)
{
    // Row r sits at index r - 1 and cell s at index s - 1. Up to cell 99 a value names its own
    // origin: 202 is cell 2 of row 2, 405 is cell 5 of row 4. The tests below use this to tell
    // which row a frame shows.
    std::vector<FareRecord> records(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r) {
        FareRecord& record = records[size_t(r - 1)];
        record.stopName = QStringLiteral("停%1").arg(r);
        record.ticketNumber = int16_t(r);
        for (int s = 1; s <= kFareCellCount; ++s)
            record.cells[size_t(s - 1)] = int16_t(100 * r + s);
    }
    return records;
}

// A trip session with its surroundings: a folder for data files, fake waits, a recording player,
// and one log that takes the session's signals and its sleeps in the order they happen. Tests
// compare the log as a whole, so an extra, lost or reordered signal fails them. The player and the
// exe override are installed outside the object, so keep one Fixture alive at a time.
class Fixture
{
public:
    // The session gets its options while the members are still being built. optionsFor writes
    // sound files into dir, so dir must stay declared ahead of session.
    Fixture() : session(optionsFor())
    {
        setExeOverride(dir.path(), QStringLiteral("Q58"));
        QObject::connect(&session, &TripSession::frameChanged, &session,
                         [this](const FareFrame&, const FareFrame& now) {
                             frames << now;
                             // A cleared frame is logged by a fixed word, because its name is
                             // empty.
                             log << (now.cleared ? QStringLiteral("frame cleared")
                                                 : QStringLiteral("frame ") + now.name.text);
                         });
        QObject::connect(&session, &TripSession::lampTest, &session, [this](bool on) {
            log << (on ? QStringLiteral("lamp on") : QStringLiteral("lamp off"));
        });
        QObject::connect(&session, &TripSession::refused, &session, [this](const QString& message) {
            refusals << message;
            log << QStringLiteral("refused");
        });
        // The bool goes through arg as a number, so the entry reads "steppable 1" or "steppable
        // 0".
        QObject::connect(&session, &TripSession::steppableChanged, &session,
                         [this](bool on) { log << QStringLiteral("steppable %1").arg(on); });
        QObject::connect(&session, &TripSession::displayClearedChanged, &session,
                         [this](bool on) { log << QStringLiteral("cleared %1").arg(on); });
        // Sound plays sleep 0 ms to let the sound start.
        waits.onSleep = [this](int ms) {
            if (ms == 0) return;
            log << QStringLiteral("sleep %1").arg(ms);
            // Runs inside the session's own sleep, on the same call stack, so a command given here
            // arrives while the reset that sleeps is still under way.
            if (duringLampTest) duringLampTest();
        };
    }

    // Called before the session is constructed, so it may rely on dir but not on the members
    // declared after it.
    Options optionsFor()
    {
        Options o;
        o.folders = {dir.path(), dir.path()};
        o.sounds.routeSet = sound(QStringLiteral("routeset"));
        o.sounds.step = sound(QStringLiteral("step"));
        // With mode 1 set here, a frame whose name has mode 0 shows that the session itself left
        // the prefix off.
        o.stopName.prefixMode = 1;
        return o;
    }

    QString sound(const QString& name) const
    {
        const QString path = dir.filePath(name + QStringLiteral(".wav"));
        QFile f(path);
        // Four bytes are enough: the recording player notes the path and does not read the file.
        if (f.open(QIODevice::WriteOnly)) f.write("RIFF");
        return path;
    }

    // The file name is built from route as given, so pass it without leading zeros: a reset to
    // 0012 looks for 12.hy3.
    bool writeRoute(const QString& route, const QByteArray& bytes) const
    {
        QFile f(dir.filePath(route + QStringLiteral(".hy3")));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    bool writeRoute(const QString& route, int records) const
    {
        // writeFareFile returns a variant, and std::get throws if it holds something other than
        // the bytes, so records that cannot be written do not pass unnoticed.
        return writeRoute(route, std::get<QByteArray>(writeFareFile(numberedRecords(records))));
    }

    // The files opened on the alias of suffix, in order.
    QStringList played(const QString& suffix) const
    {
        QStringList files;
        // S1 is the alias of the route-set sound and S2 that of the step sound. The prefix ends
        // with the space before the path, so the rest of the line is the path alone.
        const QString prefix = QStringLiteral("open Q58%1 wave ").arg(suffix);
        for (const QString& line : player.log)
            if (line.startsWith(prefix)) files << line.mid(prefix.size());
        return files;
    }

    // Separates a test's setup from the command it checks. The session's state, its options and
    // duringLampTest stay as they are.
    void forget()
    {
        log.clear();
        frames.clear();
        refusals.clear();
        player.log.clear();
        waits.sleeps.clear();
    }

    // The override would otherwise outlast this fixture and its folder.
    ~Fixture() { setExeOverride(QString(), QString()); }

    // Members are built from the top down and destroyed from the bottom up, so the folder, the
    // waits and the player are there before the session and outlast it.
    QTemporaryDir dir;
    test::FakeWaits waits{false};
    test::RecordingPlayer player;
    TripSession session;
    QStringList log;
    QList<FareFrame> frames;
    QStringList refusals;
    // When empty, a sleep is logged and nothing else happens.
    std::function<void()> duringLampTest;
};

// Says nothing; keeps what it was asked to say.
class ListeningSpeech final : public SpeechEngine
{
public:
    // Keeps a reference, not a copy, so the list must outlive the engine.
    explicit ListeningSpeech(QStringList& heard) : m_heard(heard) {}
    void speak(const QString& text) override { m_heard << text; }
    void stop() override {}
    int32_t status() const override { return kIdle; }
    int showSettings(QWidget*, const QString&) override { return 0; }
    void presynthesise(const QString&) override {}

private:
    QStringList& m_heard;
};

} // namespace

// Each test builds its own Fixture, so no trip state passes from one to the next. The usual course
// is to write routes, reset to a row, forget the setup, give one command and then compare the log
// with the state.
class TestTripSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resetShowsTheLampTestThenTheRow()
    {
        Fixture f;
        QVERIFY(f.writeRoute(QStringLiteral("12"), 5));
        QVERIFY(!f.session.steppable());
        f.session.reset(QStringLiteral("0012"), QStringLiteral("2"));

        // The order matters: the selecting frame stands during the lamp test, and stepping is
        // allowed just before the row itself is shown.
        QCOMPARE(f.log, (QStringList{QStringLiteral("frame 系統選別中"), QStringLiteral("lamp on"),
                                     QStringLiteral("sleep 3000"), QStringLiteral("lamp off"),
                                     QStringLiteral("steppable 1"), QStringLiteral("frame 停2")}));
        QCOMPARE(f.waits.sleeps.count(3000), 1);
        QCOMPARE(f.played(QStringLiteral("S1")), QStringList{f.session.options().sounds.routeSet});
        // The route's name while selecting has no prefix.
        QCOMPARE(f.frames[0].name.prefixMode, int16_t(0));

        const TripState& state = f.session.state();
        // The digits are kept as entered, although the file found for them is 12.hy3.
        QCOMPARE(state.routeDigits, QStringLiteral("0012"));
        QCOMPARE(state.startSection, int16_t(2));
        QCOMPARE(state.row, int16_t(2));
        QCOMPARE(state.loadedRows, int16_t(5));
        QCOMPARE(state.routeSetDate, QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy")));
        QVERIFY(f.session.steppable());

        // Slot 1 keeps the lamp test's 0; the fares start at the section.
        const FareFrame& shown = f.session.frame();
        QCOMPARE(shown, f.frames.back());
        QCOMPARE(shown.slots[1], QVariant(0));
        // From the start section on, slot s carries cell s of the row: 200 + 2 here and 200 + 40
        // for slot 40.
        QCOMPARE(shown.slots[2], QVariant(202));
        QCOMPARE(shown.slots[40], QVariant(240));
        QCOMPARE(shown.name.text, QStringLiteral("停2"));
        QCOMPARE(shown.name.prefixMode, int16_t(1));
        // The generation rises when a name is set, which tells a new showing from an old one even
        // if the text is the same.
        QVERIFY(shown.name.generation > f.frames[0].name.generation);
    }

    void refusedResetChangesNothing_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("message"); // empty: the file's own fault
        QTest::newRow("no file") << "99"
                                 << "1" << kNoRouteDataMessage;
        QTest::newRow("zero records") << "20"
                                      << "1" << kZeroCountMessage;
        // With 3 records, section 2 is the highest accepted.
        QTest::newRow("section at the count") << "3"
                                              << "3" << kSectionTooLargeMessage;
        QTest::newRow("section past the count") << "3"
                                                << "300" << kSectionTooLargeMessage;
        QTest::newRow("a file ending inside a record") << "21"
                                                       << "1" << QString();
    }
    void refusedResetChangesNothing()
    {
        QFETCH(QString, route);
        QFETCH(QString, section);
        QFETCH(QString, message);
        Fixture f;
        QVERIFY(f.writeRoute(QStringLiteral("12"), 6));
        QVERIFY(f.writeRoute(QStringLiteral("3"), 3));
        QVERIFY(f.writeRoute(QStringLiteral("20"), 0));
        // A record takes 304 bytes plus its name, so 400 bytes hold the count, the whole first
        // record and part of the second, while the count still says 4.
        QVERIFY(f.writeRoute(QStringLiteral("21"),
                             std::get<QByteArray>(writeFareFile(numberedRecords(4))).left(400)));
        // Puts the trip in a state that differs from a fresh reset: row 3, reached by a step from
        // row 2, with late night on. A refused reset that touched any of this would show in the
        // comparisons below.
        f.session.reset(QStringLiteral("12"), QStringLiteral("2"));
        f.session.forward();
        f.session.setLateNight(true);
        const TripState state = f.session.state();
        const FareFrame frame = f.session.frame();
        const FareRecord row = f.session.fares().row(3);
        f.forget();

        f.session.reset(route, section);
        // The refusal is the sole entry: no selecting frame, no lamp test and no steppable signal,
        // so the checks must come before the first visible change.
        QCOMPARE(f.log, QStringList{QStringLiteral("refused")});
        if (!message.isEmpty()) QCOMPARE(f.refusals, QStringList{message});
        QVERIFY(!f.refusals.front().isEmpty());
        // The route-set sound comes before the file is read.
        QCOMPARE(f.played(QStringLiteral("S1")), QStringList{f.session.options().sounds.routeSet});
        QCOMPARE(f.session.state(), state);
        QCOMPARE(f.session.frame(), frame);
        QCOMPARE(f.session.fares().row(3), row);
        QCOMPARE(f.session.fares().rowCount(), int16_t(6));
        QVERIFY(!f.waits.sleeps.contains(3000));
        // The trip goes on where it stood.
        f.session.forward();
        QCOMPARE(f.session.state().row, int16_t(4));
        // Cell 5 of row 4 is 405, and it is doubled because late night, set before the refused
        // reset, is still in force.
        QCOMPARE(f.session.frame().slots[5], QVariant(2 * 405));
    }

    void stepsStopAtTheEnds_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("steps"); // f forward, b back
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("frames"); // frames the steps showed
        // From row 1 of 4, three steps reach the last row; the fourth shows no frame.
        QTest::newRow("forward to the last row and no further") << 4 << "1"
                                                                << "ffff" << 4 << 3;
        QTest::newRow("back at the first row does nothing") << 4 << "1"
                                                            << "b" << 1 << 0;
        QTest::newRow("back from the section") << 4 << "3"
                                               << "bbb" << 1 << 2;
        // The rows shown are 3, 4, 3, 2 and 1, hence five frames.
        QTest::newRow("there and back") << 5 << "2"
                                        << "ffbbb" << 1 << 5;
    }
    void stepsStopAtTheEnds()
    {
        QFETCH(int, records);
        QFETCH(QString, section);
        QFETCH(QString, steps);
        QFETCH(int, row);
        QFETCH(int, frames);
        Fixture f;
        QVERIFY(f.writeRoute(QStringLiteral("7"), records));
        f.session.reset(QStringLiteral("7"), section);
        f.forget();
        for (const QChar step : steps)
            step == QLatin1Char('f') ? f.session.forward() : f.session.back();
        QCOMPARE(int(f.session.state().row), row);
        QCOMPARE(int(f.frames.size()), frames);
        // One step sound for each frame shown: a step held back at either end is silent too.
        QCOMPARE(int(f.played(QStringLiteral("S2")).size()), frames);
        QCOMPARE(f.session.frame().name.text, QStringLiteral("停%1").arg(row));
        // The first row's name is shown without the prefix.
        QCOMPARE(int(f.session.frame().name.prefixMode), row < 2 ? 0 : 1);
    }

    // With no route loaded a step gives no signal, and the state still equals a default-built one.
    void noStepBeforeAReset()
    {
        Fixture f;
        f.session.forward();
        f.session.back();
        QVERIFY(f.log.isEmpty());
        QCOMPARE(f.session.state(), TripState{});
    }

    // Following the bus steps by the tape's next entry that steps, the
    // entries before it spoken with it, or by the data alone; never while a
    // command runs, and not past the last row.
    void followSteps()
    {
        Fixture f;
        QVERIFY(f.writeRoute(QStringLiteral("7"), 3));
        QVERIFY(f.writeRoute(QStringLiteral("8"), 3));
        // The entry with 0, 0 does not step and those with 1, 1 do, so the first follow step takes
        // in two entries and the second takes one.
        const QList<AnnouncementEntry> entries{{QStringLiteral("このバスは、停3行きです。"), 0, 0},
                                               {QStringLiteral("次は、停2です。"), 1, 1},
                                               {QStringLiteral("次は、停3です。"), 1, 1}};
        QFile tape(f.dir.filePath(QStringLiteral("7tp.csv")));
        QVERIFY(tape.open(QIODevice::WriteOnly));
        tape.write(*writeAnnouncementFile(entries));
        // Closing writes out the buffered bytes, which the reset below needs to find in the file.
        tape.close();
        QStringList heard;
        // Has to be in place before startSpeech, so that the engine it starts is the listening
        // one.
        setSpeechEngineFactory([&heard] { return std::make_unique<ListeningSpeech>(heard); });
        f.session.tape().startSpeech();

        // True means that the command was taken, not that the row moved. False comes back while
        // another command runs, as in the lamp test below.
        QVERIFY(f.session.followStep()); // before any reset: nothing to step
        f.session.reset(QStringLiteral("7"), QStringLiteral("1"));
        QVERIFY(f.session.followStep());
        QCOMPARE(f.session.state().row, int16_t(2));
        // The two entries are joined with a space and spoken in one call.
        QCOMPARE(heard, QStringList{QStringLiteral("このバスは、停3行きです。 次は、停2です。")});
        f.duringLampTest = [&] { QVERIFY(!f.session.followStep()); };
        // Route 8 has fares but no tape file, so the next steps go by the data alone: row 1 to 2,
        // 2 to 3, and then a third that is taken but stays at 3.
        f.session.reset(QStringLiteral("8"), QStringLiteral("1")); // no tape
        f.duringLampTest = nullptr;
        QVERIFY(f.session.followStep());
        QVERIFY(f.session.followStep());
        QCOMPARE(f.session.state().row, int16_t(3));
        QVERIFY(f.session.followStep());
        QCOMPARE(f.session.state().row, int16_t(3));
        // Still the one text from route 7: following by the data alone says nothing.
        QCOMPARE(heard.size(), 1);

        f.session.reset(QStringLiteral("7"), QStringLiteral("1"));
        f.session.followStep();
        f.session.followStep();
        QCOMPARE(heard.last(), QStringLiteral("次は、停3です。"));
        QCOMPARE(f.session.state().row, int16_t(3));
        // heard is declared after f and so is destroyed before it; the engine that refers to it
        // has to go first.
        f.session.tape().releaseSpeech();
        // The factory's lambda refers to heard as well, so it is replaced before the list goes.
        setSpeechEngineFactory([] { return std::unique_ptr<SpeechEngine>(); });
    }

    void aCommandDuringAnotherIsDropped_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("forward") << "forward";
        QTest::newRow("back") << "back";
        QTest::newRow("reset") << "reset";
        QTest::newRow("display clear") << "clear";
        QTest::newRow("tape stop") << "tapeStop";
        QTest::newRow("the panel's own") << "exclusive";
    }
    void aCommandDuringAnotherIsDropped()
    {
        QFETCH(QString, command);
        Fixture f;
        QVERIFY(f.writeRoute(QStringLiteral("7"), 6));
        QVERIFY(f.writeRoute(QStringLiteral("8"), 6));
        f.session.reset(QStringLiteral("7"), QStringLiteral("2"));
        bool ran = false;
        // Set after the first reset, so it acts in the second one only. By then route 7 is loaded,
        // and forward and back from row 2 would both have somewhere to go.
        f.duringLampTest = [&] {
            QVERIFY(f.session.running());
            if (command == QLatin1String("forward")) f.session.forward();
            if (command == QLatin1String("back")) f.session.back();
            // Route 8 has a file, so a reset that got through would change the route digits, the
            // row and the sounds.
            if (command == QLatin1String("reset")) f.session.reset(QStringLiteral("8"), QStringLiteral("1"));
            if (command == QLatin1String("clear")) f.session.setDisplayCleared(true);
            if (command == QLatin1String("tapeStop")) f.session.tapeStop();
            if (command == QLatin1String("exclusive")) QVERIFY(!f.session.runExclusive([&] { ran = true; }));
        };
        f.forget();
        f.session.reset(QStringLiteral("7"), QStringLiteral("3"));

        // The same sequence as an undisturbed reset. "steppable 1" comes again although the trip
        // could be stepped before, so a listener must accept the signal with an unchanged value.
        QCOMPARE(f.log, (QStringList{QStringLiteral("frame 系統選別中"), QStringLiteral("lamp on"),
                                     QStringLiteral("sleep 3000"), QStringLiteral("lamp off"),
                                     QStringLiteral("steppable 1"), QStringLiteral("frame 停3")}));
        QVERIFY(!ran);
        QCOMPARE(f.session.state().routeDigits, QStringLiteral("7"));
        QCOMPARE(f.session.state().row, int16_t(3));
        QVERIFY(!f.session.state().cleared);
        // A dropped reset does not even play its route-set sound, whereas a refused one does.
        QCOMPARE(f.played(QStringLiteral("S1")).size(), 1);
        QVERIFY(!f.session.running());
        // Once it ends, commands run again.
        QVERIFY(f.session.runExclusive([&] { ran = true; }));
        QVERIFY(ran);
        f.session.forward();
        QCOMPARE(f.session.state().row, int16_t(4));
    }

    void displayClearAndBack()
    {
        Fixture f;
        QVERIFY(f.writeRoute(QStringLiteral("7"), 6));
        f.session.reset(QStringLiteral("7"), QStringLiteral("3"));
        f.session.forward();
        const FareFrame shown = f.session.frame();
        f.forget();

        f.session.setDisplayCleared(true);
        // Clearing shows the empty frame first and signals the state after it; going back does the
        // two in the opposite order.
        QCOMPARE(f.log, (QStringList{QStringLiteral("frame cleared"), QStringLiteral("cleared 1")}));
        QVERIFY(f.session.state().cleared);
        QVERIFY(f.session.frame().cleared);
        QCOMPARE(f.session.frame().name.text, QString());

        f.forget();
        f.session.setDisplayCleared(false);
        QCOMPARE(f.log, (QStringList{QStringLiteral("cleared 0"), QStringLiteral("frame 停4")}));
        QVERIFY(!f.session.state().cleared);
        const FareFrame back = f.session.frame();
        QVERIFY(!back.cleared);
        // The fares of row 4 return unchanged; the name has the same text but counts as set anew.
        QCOMPARE(back.slots, shown.slots);
        QCOMPARE(back.name.text, shown.name.text);
        QVERIFY(back.name.generation > shown.name.generation);
        // No step sound: display clear is no step.
        QVERIFY(f.played(QStringLiteral("S2")).isEmpty());
    }

    void lateNightFromTheNextRow()
    {
        Fixture f;
        QVERIFY(f.writeRoute(QStringLiteral("7"), 6));
        f.session.reset(QStringLiteral("7"), QStringLiteral("1"));
        f.forget();
        f.session.setLateNight(true);
        // The row on display keeps its fares; the change shows with the next step.
        QVERIFY(f.frames.isEmpty());
        f.session.forward();
        // Cell 1 of row 2 is 201, shown as 402. The trip started at section 1, so slot 1 carries a
        // fare here and not the lamp test's 0.
        QCOMPARE(f.session.frame().slots[1], QVariant(2 * 201));
    }

    void refreshNameSetsTheNameAgain()
    {
        Fixture f;
        QVERIFY(f.writeRoute(QStringLiteral("7"), 6));
        f.session.reset(QStringLiteral("7"), QStringLiteral("1"));
        const FareFrame shown = f.session.frame();
        Options options = f.session.options();
        // Differs from both the fixture's mode 1 and the mode 0 of the first row, so the check can
        // tell where the new value came from.
        options.stopName.prefixMode = 2;
        f.session.setOptions(options);
        f.session.refreshName();
        QCOMPARE(f.session.frame().slots, shown.slots);
        // Mode 2 appears even on row 1, which a reset or a step shows without the prefix:
        // refreshName takes the option as it stands. The generation rises by exactly one over
        // setOptions and refreshName together.
        QCOMPARE(f.session.frame().name, (StopNameShow{QStringLiteral("停1"), 2, shown.name.generation + 1}));
    }

    void backlightDecision()
    {
        Fixture f;
        QList<backlight::Decision> decisions;
        QObject::connect(&f.session, &TripSession::backlightChanged, &f.session,
                         [&](const backlight::Decision& d) { decisions << d; });
        // Given without any reset, so the backlight does not depend on a loaded route.
        f.session.setBacklight(2);
        QCOMPARE(f.session.operatorState().backlight, int16_t(2));
        QCOMPARE(decisions.size(), 1);
        QCOMPARE(decisions[0].source, backlight::Source::BuiltIn);
        // The backlight number is used directly as the index, so 2 picks the third colour.
        QCOMPARE(decisions[0].labelColour, f.session.options().ticketLabels.colourByBacklight[2]);
    }
};

// The main made here creates no GUI application, so the tests must not open windows. The moc
// include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTripSession)
#include "test_tripsession.moc"
