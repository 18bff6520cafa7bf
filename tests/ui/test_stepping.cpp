// Stepping through the rows and what a row puts on the panel: fares from the
// section on, late-night doubling, the information digits, the step sounds,
// the "次は" prefix, the ticket preview and the rows stepping may reach.
#include "QuietProgram.h"
#include "QuietSpeech.h"
#include "RouteFixture.h"
#include "platform/WidgetColours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

using namespace q58;
using test::Trip;

namespace {

// What holds the thread while further input arrives.
enum During { LampTest, StepSound, TapeSound };

// A click of button queued as the window system queues one while the thread
// is held: press and release, delivered at the next turn of the event loop.
void queueClick(QWidget* button)
{
    const QPointF at(4, 4);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            button, new QMouseEvent(type, at, button->mapToGlobal(at), Qt::LeftButton,
                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                    Qt::NoModifier));
}

bool allPixels(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour) return false;
    return true;
}

} // namespace

class TestStepping : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_program.start()); }

    // Slots below the section keep what the lamp test left; from the section
    // on they follow the rows.
    void startSection_data()
    {
        QTest::addColumn<int>("section");
        QTest::newRow("5") << 5;
        QTest::newRow("41") << 41;
    }
    void startSection()
    {
        QFETCH(int, section);
        Trip trip;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 45, test::numberedRows(45)));
        trip.resetTo(QStringLiteral("12"), QString::number(section));
        QCOMPARE(trip.modal.messages.size(), 0);
        for (int step = 0; step < 2; ++step) {
            const int row = section + step;
            QCOMPARE(trip.state().row, int16_t(row));
            for (int s = 1; s <= 40; ++s)
                QCOMPARE(trip.slot(s).toInt(), s < section ? 0 : 100 * row + s);
            trip.ctl().stepClicked(1);
        }
    }

    // Late night doubles the fares, not the "no fare" mark, not an information
    // digit; switching it shows only at the next display.
    void lateNight()
    {
        Trip trip;
        std::vector<test::Hy3Row> rows = test::numberedRows(4);
        rows[0].cells[0] = 230;
        rows[0].cells[1] = -1;
        rows[0].cells[2] = 20000; // doubles beyond 16 bits
        rows[0].cells[3] = -20000;
        rows[0].ticket = 7;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 4, rows));
        trip.editOptions([](Options& o) { o.infoDigits.ticketNumber = {1, 4}; }); // slot 5
        trip.ctl().lateNightBox->setChecked(true);
        trip.resetTo(QStringLiteral("12"), QStringLiteral("1"));

        QCOMPARE(trip.slot(1).toInt(), 460);
        QCOMPARE(trip.slot(2).toInt(), -1);
        QCOMPARE(trip.slot(3).toInt(), 40000);
        QCOMPARE(trip.slot(4).toInt(), -40000);
        QCOMPARE(trip.slot(5).toInt(), 7);
        QCOMPARE(trip.slot(6).toInt(), 2 * 106);

        trip.ctl().lateNightBox->setChecked(false);
        QCOMPARE(trip.slot(1).toInt(), 460);
        trip.ctl().stepClicked(1);
        QCOMPARE(trip.slot(1).toInt(), 201);
        trip.ctl().lateNightBox->setChecked(true);
        trip.ctl().stepClicked(0);
        QCOMPARE(trip.slot(1).toInt(), 460);
    }

    // All four information digits on one slot: the data column wins; on
    // separate slots each shows its own value over the fare there.
    void informationDigits_data()
    {
        QTest::addColumn<bool>("fromZero");
        QTest::addColumn<QList<int>>("slots"); // stop order, ticket, route, column
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("separate slots")
            << false << QList<int>{1, 2, 3, 4} << QVariantList{7, 70, QStringLiteral("00012"), 745};
        QTest::newRow("stop order from 0")
            << true << QList<int>{1, 2, 3, 4} << QVariantList{6, 70, QStringLiteral("00012"), 745};
        QTest::newRow("one slot: the column last")
            << false << QList<int>{9, 9, 9, 9} << QVariantList{745, 745, 745, 745};
        QTest::newRow("route over stop order")
            << false << QList<int>{9, 8, 9, 8}
            << QVariantList{QStringLiteral("00012"), 745, QStringLiteral("00012"), 745};
    }
    void informationDigits()
    {
        QFETCH(bool, fromZero);
        QFETCH(QList<int>, slots);
        QFETCH(QVariantList, values);
        Trip trip;
        std::vector<test::Hy3Row> rows = test::numberedRows(10);
        rows[6].ticket = 70;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 10, rows));
        trip.editOptions([&slots, fromZero](Options& o) {
            Options::InfoDigits& d = o.infoDigits;
            Options::InfoDigit* const digits[] = {&d.stopPosition, &d.ticketNumber, &d.routeNumber,
                                                  &d.dataColumn};
            for (int k = 0; k < 4; ++k)
                *digits[k] = {1, qint16(slots[k] - 1)};
            d.countFromZero = fromZero ? 1 : 0;
            d.column = 44; // column 45
        });
        trip.ctl().lateNightBox->setChecked(true); // information digits are not doubled
        trip.resetTo(QStringLiteral("00012"), QStringLiteral("7"));
        QCOMPARE(trip.modal.messages.size(), 0);
        for (int k = 0; k < 4; ++k)
            QCOMPARE(trip.slot(slots[k]), values[k]);
        QCOMPARE(trip.slot(10).toInt(), 2 * 710);
    }

    // The step sound: one sound, or by the value of a data column of the row
    // arrived at; played on S2, waited for when synchronous.
    void stepSound_data()
    {
        QTest::addColumn<bool>("always");
        QTest::addColumn<int>("cell45");
        QTest::addColumn<bool>("sync");
        QTest::addColumn<int>("sound"); // -1: none
        QTest::newRow("always, asynchronous") << true << 2 << false << 7;
        QTest::newRow("always, synchronous") << true << 0 << true << 7;
        QTest::newRow("column value 1") << false << 1 << false << 8;
        QTest::newRow("column value 2") << false << 2 << true << 9;
        QTest::newRow("column value 3") << false << 3 << false << 10;
        QTest::newRow("column value 0") << false << 0 << false << -1;
        QTest::newRow("column value 4") << false << 4 << false << -1;
    }
    void stepSound()
    {
        QFETCH(bool, always);
        QFETCH(int, cell45);
        QFETCH(bool, sync);
        QFETCH(int, sound);
        Trip trip;
        std::vector<test::Hy3Row> rows = test::numberedRows(5);
        rows[2].cells[44] = int16_t(cell45);
        rows[3].cells[44] = 9; // no sound of its own
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 5, rows));
        trip.editOptions([always, sync](Options& o) {
            o.sounds.stepChoice = {optionValue(always), optionValue(!always)};
            o.sounds.stepColumn = 44;
            o.sounds.stepPlay = {optionValue(sync), optionValue(!sync)};
        });
        trip.resetTo(QStringLiteral("12"), QStringLiteral("2"));

        // Forward onto row 3, on to row 4, back onto row 3: the sound is the
        // one of the row arrived at, whichever the direction.
        for (const int index : {1, 1, 0}) {
            trip.player.log.clear();
            trip.ctl().stepClicked(index);
            const int arrived = trip.state().row;
            QCOMPARE(trip.slot(10).toInt(), 100 * arrived + 10);
            if (arrived == 4) {
                QCOMPARE(trip.played(QStringLiteral("S2")),
                         always ? QStringList{trip.soundFile(7)} : QStringList());
                continue;
            }
            if (sound < 0) {
                QCOMPARE(trip.player.log, QStringList());
                continue;
            }
            QCOMPARE(trip.played(QStringLiteral("S2")), QStringList{trip.soundFile(sound)});
            QVERIFY(trip.player.log.contains(sync ? QStringLiteral("play Q58S2 wait")
                                                  : QStringLiteral("play Q58S2")));
        }
    }

    // Back on the first row and forward on the last do nothing at all.
    void endsOfTheRoute()
    {
        Trip trip;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 3, test::numberedRows(3)));
        trip.resetTo(QStringLiteral("12"), QStringLiteral("1"));
        const auto unchanged = [&](int row) {
            trip.player.log.clear();
            const int yields = trip.waits.yields;
            const QImage name = trip.panel().panelImage().stopName().canvasImage();
            trip.panel().panelImage().blankSlots();
            trip.ctl().stepClicked(row == 1 ? 0 : 1);
            QCOMPARE(trip.state().row, int16_t(row));
            QCOMPARE(trip.player.log, QStringList());
            QCOMPARE(trip.waits.yields, yields);
            QCOMPARE(trip.slot(1).toString(), QStringLiteral(" "));
            QCOMPARE(trip.panel().panelImage().stopName().canvasImage(), name);
        };
        unchanged(1);
        trip.ctl().stepClicked(1);
        trip.ctl().stepClicked(1);
        QCOMPARE(trip.state().row, int16_t(3));
        unchanged(3);
    }

    // "次は" never on the first row, from the second row on in the chosen mode.
    void nextIsPrefix_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("small は") << 1;
        QTest::newRow("one size") << 2;
    }
    void nextIsPrefix()
    {
        QFETCH(int, mode);
        Trip trip;
        const std::vector<test::Hy3Row> rows = test::numberedRows(4);
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 4, rows));
        trip.editOptions([mode](Options& o) { o.stopName.prefixMode = qint16(mode); });
        const StopNameDisplay& name = trip.panel().panelImage().stopName();
        trip.resetTo(QStringLiteral("12"), QStringLiteral("1"));
        QCOMPARE(name.canvasImage(), test::nameAsShown(name, rows[0].name, 0));
        QCOMPARE(name.prefixMode(), int16_t(mode));
        QCOMPARE(trip.session().frame().name.prefixMode, int16_t(0));
        QVERIFY(name.canvasImage() != test::nameAsShown(name, rows[0].name, int16_t(mode)));
        trip.ctl().stepClicked(1);
        QCOMPARE(name.canvasImage(), test::nameAsShown(name, rows[1].name, int16_t(mode)));
        trip.ctl().stepClicked(0);
        QCOMPARE(name.canvasImage(), test::nameAsShown(name, rows[0].name, 0));
    }

    // Preview off: the picture is cleared to its back colour on every step.
    // Preview on: the plug-in draws the ticket.
    void preview()
    {
        Trip trip;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 3, test::numberedRows(3)));
        ControlPanel& ctl = trip.ctl();
        trip.resetTo(QStringLiteral("12"), QStringLiteral("1"));
        QImage dirty(ctl.ticketPreview->size(), QImage::Format_RGB32);
        dirty.fill(Qt::black);
        ctl.ticketPreview->setPixmap(QPixmap::fromImage(dirty));
        ctl.stepClicked(1);
        const QRgb back = toQColor(backColour(ctl.ticketPreview)).rgb();
        QImage shown = ctl.ticketPreview->pixmap().toImage();
        QCOMPARE(shown.size(), ctl.ticketPreview->size());
        QVERIFY(allPixels(shown, back));

        const QString plugin = QFINDTESTDATA("../../samples/plain.4SP");
        QVERIFY(!plugin.isEmpty());
        trip.editOptions([&plugin](Options& o) {
            o.preview.plugin = plugin;
            o.preview.enabled = 1;
        });
        ctl.stepClicked(1);
        shown = ctl.ticketPreview->pixmap().toImage();
        QCOMPARE(shown.size(), ctl.ticketPreview->size());
        QVERIFY(!allPixels(shown, back));
    }

    // Steps, tape presses and display clear that come while a reset, a step
    // or the tape holds the thread (the lamp test, a sound played to its end)
    // are dropped, never run inside it: the name, the fares and the
    // information digits all show one row.
    void queuedInputNeverNests_data()
    {
        QTest::addColumn<int>("during");
        QTest::addColumn<bool>("asClicks"); // else as queued calls of the handlers
        QTest::addColumn<int>("rowShown");
        QTest::newRow("clicks during the lamp test") << int(LampTest) << true << 1;
        QTest::newRow("calls during the lamp test") << int(LampTest) << false << 1;
        QTest::newRow("clicks during a step sound") << int(StepSound) << true << 2;
        QTest::newRow("calls during a step sound") << int(StepSound) << false << 2;
        QTest::newRow("clicks during a tape sound") << int(TapeSound) << true << 2;
        QTest::newRow("calls during a tape sound") << int(TapeSound) << false << 2;
    }
    void queuedInputNeverNests()
    {
        QFETCH(int, during);
        QFETCH(bool, asClicks);
        QFETCH(int, rowShown);
        Trip trip;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 10, test::numberedRows(10)));
        QFile tape(trip.dir.filePath(QStringLiteral("12tp.csv")));
        QVERIFY(tape.open(QIODevice::WriteOnly));
        tape.write("a,1,1\r\nb,1,1\r\nc,1,1\r\nd,1,1\r\n"); // each steps the data, after sound 1
        tape.close();
        ControlPanel& ctl = trip.ctl();
        const test::QuietSpeechInstalled speech;
        trip.session().tape().startSpeech();
        trip.editOptions([during](Options& o) {
            o.infoDigits.stopPosition = {1, 39}; // the stop order in slot 40
            o.stopName.prefixMode = 1;
            o.sounds.stepChoice = {kOptionSelected, kOptionCleared};
            o.sounds.stepPlay = {optionValue(during == StepSound), optionValue(during != StepSound)};
            o.sounds.prePlay = {optionValue(during == TapeSound), optionValue(during != TapeSound)};
        });
        trip.resetTo(QStringLiteral("12"), QStringLiteral("1"));
        QCOMPARE(trip.session().tape().state().count, 4);

        int queued = 0;
        trip.waits.onSleep = [&](int ms) {
            if ((during == LampTest ? ms != 3000 : ms != 0) || queued > 0) return;
            for (queued = 0; queued < 6; ++queued) {
                QPushButton* button =
                    std::array{ctl.dataForwardButton, ctl.tapeNextButton, ctl.displayClearButton}[queued % 3];
                if (asClicks)
                    queueClick(button);
                else
                    QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
            }
        };
        if (during == LampTest)
            trip.resetTo(QStringLiteral("12"), QStringLiteral("1"));
        else if (during == StepSound)
            ctl.stepClicked(1);
        else
            ctl.tapeNextClicked();
        QCOMPARE(queued, 6);
        QCoreApplication::processEvents();
        QVERIFY(!ctl.displayClearButton->isChecked());

        QCOMPARE(trip.state().row, int16_t(rowShown));
        for (int s = 1; s < 40; ++s)
            QCOMPARE(trip.slot(s).toInt(), 100 * rowShown + s);
        QCOMPARE(trip.slot(40).toInt(), rowShown);
        QCOMPARE(trip.panel().panelImage().stopName().canvasImage(),
                 test::nameAsShown(trip.panel().panelImage().stopName(), QStringLiteral("停%1").arg(rowShown),
                                   rowShown > 1 ? 1 : 0));

        // Once the command has ended, the next click is answered.
        trip.waits.onSleep = nullptr;
        queueClick(ctl.dataForwardButton);
        QCoreApplication::processEvents();
        QCOMPARE(trip.state().row, int16_t(rowShown + 1));
    }

    // Whatever way a second reset is refused or fails, stepping goes on over
    // the rows of the route in force, and never beyond the table's 301.
    void staysOnLoadedRows_data()
    {
        QTest::addColumn<int>("count");   // the second file's count
        QTest::addColumn<int>("records"); // and the records it holds
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("startRow"); // the row once the second reset ended
        QTest::addColumn<int>("lastRow");
        QTest::newRow("refused empty file (count 0)") << 0 << 0 << 1 << 3 << 10;
        QTest::newRow("refused section (count 50)") << 50 << 50 << 60 << 3 << 10;
        QTest::newRow("refused section (count 5)") << 5 << 5 << 5 << 3 << 10;
        QTest::newRow("302 records") << 302 << 302 << 299 << 3 << 10;
        QTest::newRow("count beyond the records") << 40 << 20 << 12 << 3 << 10;
    }
    void staysOnLoadedRows()
    {
        QFETCH(int, count);
        QFETCH(int, records);
        QFETCH(int, section);
        QFETCH(int, startRow);
        QFETCH(int, lastRow);
        Trip trip;
        QVERIFY(trip.writeRoute(QStringLiteral("12"), 10, test::numberedRows(10)));
        QVERIFY(trip.writeRoute(QStringLiteral("99"), count, test::numberedRows(records)));
        trip.resetTo(QStringLiteral("12"), QStringLiteral("3"));
        trip.resetTo(QStringLiteral("99"), QString::number(section));
        QCOMPARE(trip.modal.messages.size(), 1);
        QCOMPARE(trip.state().row, int16_t(startRow));

        for (int i = 0; i < 400; ++i)
            trip.ctl().stepClicked(1);
        QCOMPARE(trip.state().row, int16_t(std::max(startRow, lastRow)));
        for (int i = 0; i < 400; ++i)
            trip.ctl().stepClicked(0);
        QCOMPARE(trip.state().row, int16_t(1));
        for (int i = 0; i < 400; ++i)
            trip.ctl().stepClicked(1);
        QCOMPARE(trip.state().row, int16_t(lastRow));
        // The name shows the row reached.
        QCOMPARE(
            trip.panel().panelImage().stopName().canvasImage(),
            test::nameAsShown(trip.panel().panelImage().stopName(), QStringLiteral("停%1").arg(lastRow), 0));
    }
};

QTEST_MAIN(TestStepping)
#include "test_stepping.moc"
