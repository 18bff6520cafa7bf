// The support library's real dialogs, driven while they are open: what the
// user sets in them comes back through the library's calls.
#include "platform/Colour.h"
#include "platform/SupportDialogs.h"
#include "platform/SupportLibrary.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace q58;

namespace {

// Runs act on the modal dialog once it is up, from inside its event loop.
void whenDialogOpens(std::function<void(QDialog&)> act, int triesLeft = 200)
{
    // Must be called before the call that opens the dialog, since that one does not return until
    // the dialog closes; the timer then fires in the dialog's own event loop. With 5 ms a try and
    // 200 retries it gives up after about a second, without reporting anything, so a caller has to
    // check for itself that act ran.
    QTimer::singleShot(5, [act = std::move(act), triesLeft]() mutable {
        // A modal widget that is not a QDialog casts to null and counts as a failed try, just like
        // no modal widget at all.
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dlg)
            act(*dlg);
        else if (triesLeft > 0)
            whenDialogOpens(std::move(act), triesLeft - 1);
    });
}

// Finds a widget by object name and type together, so renaming a widget in the dialog or changing
// its class ends the test program here. A reference is returned, so there is no null case for
// callers to handle.
template <typename T> T& child(QDialog& dlg, const char* name)
{
    T* w = dlg.findChild<T*>(QLatin1String(name));
    if (!w) qFatal("the dialog has no %s", name);
    return *w;
}

// One triple serves four roles in the digit dialog test: the values given, those shown on opening,
// the edits made and the values expected back.
struct DigitEdit
{
    int zeroMode = 0; // the mode to pick, -99 = leave the list alone
    int shift = 0;
    int fillZero = 0;
};

} // namespace

// Needed for DigitEdit to be a test column, which travels as a QVariant. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(DigitEdit)

class TestSupportDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void digitDialog_data()
    {
        QTest::addColumn<int>("digitCount");
        QTest::addColumn<DigitEdit>("given");
        QTest::addColumn<DigitEdit>("edit");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("result");
        QTest::addColumn<DigitEdit>("returned");
        QTest::newRow("accepted") << 3 << DigitEdit{0, 0, 0} << DigitEdit{2, 1, 3} << true << 1
                                  << DigitEdit{2, 1, 3};
        // The edits 3, 2, 0 are really made before the dialog is rejected, so getting 1, 0, 2 back
        // shows that they were dropped.
        QTest::newRow("cancelled") << 3 << DigitEdit{1, 0, 2} << DigitEdit{3, 2, 0} << false << 0
                                   << DigitEdit{1, 0, 2};
        // Both edits ask for 9. With three places the shift stops at 2, one less than the places,
        // and the zero fill stops at 3, because a spin box clamps setValue to its range.
        QTest::newRow("ranges follow the places")
            << 3 << DigitEdit{0, 0, 0} << DigitEdit{0, 9, 9} << true << 1 << DigitEdit{0, 2, 3};
        // The given mode is -1 and the list is left alone, so -1 has to come back. The entry shown
        // must also carry -1 as its data: a list with nothing selected would read as 0.
        QTest::newRow("a mode without rule survives")
            << 4 << DigitEdit{-1, 1, 2} << DigitEdit{-99, 1, 2} << true << 1 << DigitEdit{-1, 1, 2};
    }
    void digitDialog()
    {
        QFETCH(int, digitCount);
        QFETCH(DigitEdit, given);
        QFETCH(DigitEdit, edit);
        QFETCH(bool, accept);
        QFETCH(int, result);
        QFETCH(DigitEdit, returned);
        // Only look inside the dialog and close it; compare afterwards, so a
        // failure cannot leave the dialog open.
        bool opened = false;
        DigitEdit shown;
        whenDialogOpens([&](QDialog& dlg) {
            opened = true;
            auto& zeroMode = child<QComboBox>(dlg, "zeroMode");
            // Read before any edit, so this holds what the dialog was opened with.
            shown = DigitEdit{zeroMode.currentData().toInt(), child<QSpinBox>(dlg, "shift").value(),
                              child<QSpinBox>(dlg, "fillZero").value()};
            // Entries are looked up by their data, not by position, so the order of the list may
            // change without touching the rows.
            if (edit.zeroMode != -99) zeroMode.setCurrentIndex(zeroMode.findData(edit.zeroMode));
            child<QSpinBox>(dlg, "shift").setValue(edit.shift);
            child<QSpinBox>(dlg, "fillZero").setValue(edit.fillZero);
            accept ? dlg.accept() : dlg.reject();
        });
        // The call takes these three as 16-bit variables and writes the accepted values back into
        // them; after a cancel they must still hold what was given.
        int16_t zeroMode = int16_t(given.zeroMode);
        int16_t shift = int16_t(given.shift);
        int16_t fillZero = int16_t(given.fillZero);
        QCOMPARE(editSlotFormat(nullptr, int16_t(digitCount), zeroMode, shift, fillZero), result);
        // Checked ahead of the shown values, which mean something only if the lambda ran.
        QVERIFY(opened);
        QCOMPARE(shown.zeroMode, given.zeroMode);
        QCOMPARE(shown.shift, given.shift);
        QCOMPARE(shown.fillZero, given.fillZero);
        QCOMPARE(int(zeroMode), returned.zeroMode);
        QCOMPARE(int(shift), returned.shift);
        QCOMPARE(int(fillZero), returned.fillZero);
    }

    void textBoxShowsTheText()
    {
        // The CR LF pairs and the double space must reach the label unaltered.
        const QString text = QStringLiteral("機種：Q58\r\nバージョン：4.0.0  ServiceRelease 1\r\n");
        QString shown;
        whenDialogOpens([&](QDialog& dlg) {
            shown = child<QLabel>(dlg, "text").text();
            dlg.accept();
        });
        showTextBox(nullptr, 1, text);
        QCOMPARE(shown, text);
    }

    void dateDialogFillsTheRecord()
    {
        whenDialogOpens([](QDialog& dlg) {
            // A leap day, so the date also has to pass through the calendar and the record without
            // being shifted.
            child<QCalendarWidget>(dlg, "calendar").setSelectedDate(QDate(2024, 2, 29));
            dlg.accept();
        });
        SystemTime date;
        QCOMPARE(askForDate(nullptr, date), 1);
        QCOMPARE(date.wYear, uint16_t(2024));
        QCOMPARE(date.wMonth, uint16_t(2));
        QCOMPARE(date.wDay, uint16_t(29));
        QCOMPARE(date.wDayOfWeek, uint16_t(4)); // a Thursday
        QCOMPARE(date.wHour, uint16_t(0));

        whenDialogOpens([](QDialog& dlg) { dlg.reject(); });
        // A fresh record has year 0, and cancelling must leave it that way.
        SystemTime untouched;
        QCOMPARE(askForDate(nullptr, untouched), 0);
        QCOMPARE(untouched.wYear, uint16_t(0));
    }

    void colourDialogKeepsAllSeventeenCustomColours()
    {
        CustomColours table;
        // Every entry gets a different colour, so an entry that is lost, swapped or moved by one
        // shows up in the comparisons below.
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = toBgr(int(i * 10), 0x40, 0x80 + int(i));
        const CustomColours before = table;
        // Red sits in the low byte: 0x72D2F8 is red F8, green D2, blue 72, the colour the picker
        // has to start with.
        int32_t colour = 0x72D2F8;
        QColor seenStart;
        QColor seenCustom5;
        whenDialogOpens([&](QDialog& dlg) {
            auto& picker = static_cast<QColorDialog&>(dlg);
            seenStart = picker.currentColor();
            // Custom colours are static in QColorDialog and shared by every picker in the process,
            // so the table must have been loaded into them by the time the dialog is open.
            seenCustom5 = QColorDialog::customColor(5);
            picker.setCurrentColor(QColor(1, 2, 3));
            QColorDialog::setCustomColor(3, QColor(10, 20, 30));
            dlg.accept();
        });
        QCOMPARE(askForColour(nullptr, colour, table), 1);
        QCOMPARE(seenStart, QColor(0xF8, 0xD2, 0x72));
        QCOMPARE(seenCustom5, toQColor(before[5]));
        QCOMPARE(colour, 0x030201);
        // Red 10, green 20 and blue 30 are 0A, 14 and 1E, with blue in the high byte.
        QCOMPARE(table[3], 0x1E140A);
        // QColorDialog has 16 custom slots, 0 to 15. Entry 16 has no place there and must come
        // through the call as it was.
        QCOMPARE(table[16], before[16]);
        for (size_t i : {0, 4, 15})
            QCOMPARE(table[i], before[i]);

        // Cancelled: neither the colour nor the table changes.
        const CustomColours chosen = table;
        whenDialogOpens([](QDialog& dlg) {
            static_cast<QColorDialog&>(dlg).setCurrentColor(Qt::red);
            // This changes the shared slots at once, even though the dialog is then rejected; the
            // table stays intact only if it is not read back after a cancel.
            QColorDialog::setCustomColor(0, Qt::green);
            dlg.reject();
        });
        QCOMPARE(askForColour(nullptr, colour, table), 0);
        QCOMPARE(colour, 0x030201);
        QVERIFY(table == chosen);
    }

    void nameFilters_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("filter");
        QTest::newRow("pattern shown") << "Waveサウンド(*.wav)"
                                       << "*.wav"
                                       << "Waveサウンド(*.wav)";
        // A description that does not show its pattern gets it appended, with the semicolons
        // turned into the spaces Qt expects between patterns.
        QTest::newRow("pattern added") << "サウンド"
                                       << "*.wav;*.mid"
                                       << "サウンド (*.wav *.mid)";
        QTest::newRow("separators") << "両方(*.wav;*.mid)"
                                    << "*.wav;*.mid"
                                    << "両方(*.wav *.mid)";
        // Brackets alone do not count as a shown pattern: BMP is not *.bmp, so the pattern is
        // added behind them.
        QTest::newRow("other brackets kept") << "画像(BMP)"
                                             << "*.bmp"
                                             << "画像(BMP) (*.bmp)";
    }
    void nameFilters()
    {
        QFETCH(QString, description);
        QFETCH(QString, pattern);
        QFETCH(QString, filter);
        QCOMPARE(q58::nameFilters({FileFilter{description, pattern}}), QStringList{filter});
    }

    void openFileReturnsTheChosenPath()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chime.wav"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The zero bytes are appended one at a time because a literal containing them would be cut
        // at the first. The last one makes the empty string that ends the list.
        const QByteArray filter = QStringLiteral("Waveサウンド(*.wav)").toUtf8() + '\0' + "*.wav" + '\0' +
                                  QStringLiteral("MIDIサウンド(*.mid)").toUtf8() + '\0' + "*.mid" + '\0' +
                                  '\0';
        QString title;
        QStringList filters;
        whenDialogOpens([&](QDialog& dlg) {
            auto& files = static_cast<QFileDialog&>(dlg);
            title = files.windowTitle();
            filters = files.nameFilters();
            // The folder is set before the file is selected, so the selection is made in the
            // folder that holds it.
            files.setDirectory(dir.path());
            files.selectFile(path);
            dlg.accept(); // QFileDialog::accept, through the public base
        });
        QCOMPARE(askForFile(nullptr, 0, filter, QString(), QStringLiteral("サウンドの選択")), path);
        QCOMPARE(title, QStringLiteral("サウンドの選択"));
        QCOMPARE(filters, QStringList({"Waveサウンド(*.wav)", "MIDIサウンド(*.mid)"}));

        whenDialogOpens([](QDialog& dlg) { dlg.reject(); });
        QCOMPARE(askForFile(nullptr, 0, filter, QString(), QStringLiteral("x")), QString());
    }

    void chooseFolderReturnsTheFolder()
    {
        QTemporaryDir dir;
        QString title;
        whenDialogOpens([&](QDialog& dlg) {
            auto& files = static_cast<QFileDialog&>(dlg);
            title = files.windowTitle();
            files.setDirectory(dir.path());
            dlg.accept(); // QFileDialog::accept, through the public base
        });
        const QString prompt = QStringLiteral("フォルダーを選択してください");
        // Both sides are made canonical because the temporary folder may be reached through a
        // symbolic link and then have two spellings.
        QCOMPARE(QFileInfo(askForFolder(nullptr, prompt)).canonicalFilePath(),
                 QFileInfo(dir.path()).canonicalFilePath());
        QCOMPARE(title, prompt);

        whenDialogOpens([](QDialog& dlg) { dlg.reject(); });
        QCOMPARE(askForFolder(nullptr, prompt), QString());
    }
};

QTEST_MAIN(TestSupportDialogs)
#include "test_supportdialogs.moc"
