// The fare table and the reading of a route's fare data file, on files
// written here byte by byte.
#include "trip/FareTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

namespace {

// Low byte first: 301 (0x012D) becomes 2D 01. Negative values come out in two's complement, so -1
// is FF FF, and bits above the sixteenth are dropped.
QByteArray le16(int v)
{
    const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    return QByteArray(b, 2);
}

// A fare data file of `count` records named after their number ("S1",
// "S2", ...), ticket number k + tag, cell 1 = k * 10 + tag, cell 150 = -k.
// A different tag gives different contents for the same rows.
QByteArray fareFile(int count, int tag = 0)
{
    // Each record is a two-byte name length, the name without a terminator, the ticket number and
    // 150 two-byte cells. S1 therefore takes 2 + 2 + 2 + 300 = 306 bytes; the tests that cut a
    // file short count on this layout.
    QByteArray out = le16(count);
    for (int k = 1; k <= count; ++k) {
        const QByteArray name = "S" + QByteArray::number(k);
        out += le16(int(name.size())) + name + le16(k + tag) + le16(k * 10 + tag);
        // Cells 2 to 149 are zero. With cell 1 above and cell 150 below, the record has its full
        // number of cells; one too few or too many would shift where the next name starts.
        for (int c = 2; c < kFareCellCount; ++c)
            out += le16(0);
        out += le16(-k);
    }
    return out;
}

// Rows count from 1. Of the cells only the first and the last are compared, enough to show that
// the record was read at the right offset: row 3 with tag 7 has 37 and -3 there.
bool rowHolds(const FareTable& table, int r, int tag)
{
    const FareRecord& row = table.row(r);
    return row.stopName == QStringLiteral("S%1").arg(r) && row.ticketNumber == r + tag &&
           row.cell(1) == r * 10 + tag && row.cell(150) == -r;
}

// Cleared means equal to a default-built record, so this check follows whatever defaults
// FareRecord gives its fields.
bool rowCleared(const FareTable& table, int r)
{
    return table.row(r) == FareRecord{};
}

} // namespace

// The test functions run in the order they are declared and share m_table and m_dir, so each sees
// what earlier ones left behind. Where a bad file must leave the table alone, the test first calls
// fillTable and then loads a file with another tag: rows that still hold tag 7 prove that nothing
// was replaced.
class TestFareTable : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // One table for the whole run, as the trip holds it.
    FareTable m_table;

    // Inside the class the member hides the free function of the same name, so the call needs the
    // leading ::.
    bool rowHolds(int r, int tag) const { return ::rowHolds(m_table, r, tag); }
    bool rowCleared(int r) const { return ::rowCleared(m_table, r); }

    // Replaces a file that already has this name. The file is closed when f goes out of scope,
    // before the caller reads it back. A fixture that cannot be written ends the run, since the
    // checks after it would be about the wrong bytes.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write fixture");
        return f.fileName();
    }

    // Reads a route the way the reset does and reports the failure, if any.
    std::optional<FareFailure> load(const QString& route, int section = 1)
    {
        // open answers with either a failure or the record count; the type held tells which.
        const auto opened = m_table.open(m_dir.path(), route);
        if (const auto* f = std::get_if<FareFailure>(&opened)) return *f;
        const int n = std::get<int16_t>(opened);
        // The count is checked against the section between open and read, before any row is
        // replaced.
        if (auto refused = refuseFareCount(n, section)) {
            // A refusal skips read, so the opened file has to be let go here.
            m_table.close();
            return refused;
        }
        // An empty optional means success, hence the QVERIFY(!load(...)) in the tests.
        return m_table.read(n);
    }

    // Every row filled with tag 7, as a table a failing read must not touch.
    void fillTable()
    {
        // 301 records reach the table's last row, so damage can be looked for anywhere in it. No
        // other test uses route 9301.
        write(QStringLiteral("9301.hy3"), fareFile(301, 7));
        QVERIFY(!load(QStringLiteral("9301")));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Has to stay ahead of the tests that load a route, because m_table is shared.
    void startsEmpty()
    {
        QCOMPARE(m_table.rowCount(), int16_t(0));
        QVERIFY(rowCleared(1) && rowCleared(301));
    }

    void routeDigitsNameTheFile_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("file");
        QTest::newRow("leading zeros") << QStringLiteral("00012") << QStringLiteral("12.hy3");
        QTest::newRow("only zeros") << QStringLiteral("00000") << QStringLiteral("0.hy3");
        QTest::newRow("no digits") << QString() << QStringLiteral("0.hy3");
        QTest::newRow("inner zeros kept") << QStringLiteral("01020") << QStringLiteral("1020.hy3");
    }
    void routeDigitsNameTheFile()
    {
        QFETCH(QString, digits);
        QFETCH(QString, file);
        QCOMPARE(fareFileName(digits), file);
        write(file, fareFile(3, 1));
        QVERIFY(!load(routeNumberText(digits)));
        QCOMPARE(m_table.rowCount(), int16_t(3));
        QVERIFY(rowHolds(1, 1) && rowHolds(3, 1) && rowCleared(4));
        // Two data rows use 0.hy3; removing it makes sure each reads the file it wrote itself.
        QFile::remove(m_dir.filePath(file));
    }

    // A file copied from another system may differ in letter case; the exact
    // name wins when both are there.
    void letterCaseOfTheName_data()
    {
        QTest::addColumn<QStringList>("files"); // written with tags 1, 2, ...
        QTest::addColumn<int>("tagRead");       // 0: none found
        QTest::newRow("upper-case extension") << QStringList{QStringLiteral("31.HY3")} << 1;
        QTest::newRow("mixed case") << QStringList{QStringLiteral("31.Hy3")} << 1;
        // On a file system that ignores case the two names are one file, and the second write, tag
        // 2, replaces the first, so the expectation holds there too.
        QTest::newRow("exact name first")
            << QStringList{QStringLiteral("31.HY3"), QStringLiteral("31.hy3")} << 2;
        // 310.HY3 begins with the digits of route 31, which catches a search that matches only the
        // start of the name.
        QTest::newRow("another route's file is not taken") << QStringList{QStringLiteral("310.HY3")} << 0;
    }
    void letterCaseOfTheName()
    {
        QFETCH(QStringList, files);
        QFETCH(int, tagRead);
        // A fresh folder for each data row keeps the other rows' spellings out of the search.
        const QTemporaryDir dir;
        for (int i = 0; i < files.size(); ++i) {
            QFile f(dir.filePath(files[i]));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fareFile(3, i + 1));
        }
        const auto opened = m_table.open(dir.path(), QStringLiteral("31"));
        if (tagRead == 0) {
            QVERIFY(std::holds_alternative<FareFailure>(opened));
            QCOMPARE(std::get<FareFailure>(opened).kind, FareFailure::Kind::FileNotFound);
            return;
        }
        QVERIFY(std::holds_alternative<int16_t>(opened));
        QVERIFY(!m_table.read(std::get<int16_t>(opened)));
        QVERIFY(rowHolds(1, tagRead) && rowHolds(3, tagRead));
    }

    void folderForms_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << m_dir.path();
        QTest::newRow("trailing slash") << m_dir.path() + QLatin1Char('/');
        QTest::newRow("trailing backslash") << m_dir.path() + QLatin1Char('\\');
        QTest::newRow("empty is the current directory") << QString();
    }
    void folderForms()
    {
        QFETCH(QString, folder);
        write(QStringLiteral("12.hy3"), fareFile(2, 3));
        const QString before = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        const auto opened = m_table.open(folder, QStringLiteral("12"));
        // Restored before the checks, because a failing QVERIFY returns at once and would leave
        // the process in the other directory.
        QDir::setCurrent(before);
        QVERIFY(std::holds_alternative<int16_t>(opened));
        QCOMPARE(std::get<int16_t>(opened), int16_t(2));
        // The current directory is already back, so read must go on with the file that open left
        // open, not look it up again.
        QVERIFY(!m_table.read(2));
        QVERIFY(rowHolds(2, 3));
    }

    void zeroRecordsLeaveTheTable()
    {
        fillTable();
        write(QStringLiteral("20.hy3"), fareFile(0));
        const auto f = load(QStringLiteral("20"));
        QVERIFY(f);
        QCOMPARE(fareFailureMessage(*f),
                 QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります..."));
        // The count in force goes with the rows in force.
        QCOMPARE(m_table.rowCount(), int16_t(301));
        QVERIFY(rowHolds(1, 7) && rowHolds(301, 7));
    }

    void rowsAboveTheCountAreCleared()
    {
        // Two records loaded over 301 must empty rows 3 to 301, or stops of the former route would
        // stay behind the new one.
        fillTable();
        write(QStringLiteral("21.hy3"), fareFile(2));
        QVERIFY(!load(QStringLiteral("21")));
        QCOMPARE(m_table.rowCount(), int16_t(2));
        QVERIFY(rowHolds(1, 0) && rowHolds(2, 0));
        for (int r = 3; r <= kFareTableRows; ++r)
            QVERIFY2(rowCleared(r), qPrintable(QString::number(r)));
    }

    void fullTable()
    {
        write(QStringLiteral("22.hy3"), fareFile(301, 2));
        // Section 300 is the highest that 301 records allow, since the section must be below the
        // count.
        QVERIFY(!load(QStringLiteral("22"), 300));
        QCOMPARE(m_table.rowCount(), int16_t(301));
        for (int r = 1; r <= kFareTableRows; ++r)
            QVERIFY2(rowHolds(r, 2), qPrintable(QString::number(r)));
    }

    // More records than the table holds fail whole: no row of the route in
    // force is replaced.
    void moreRecordsThanRowsLeaveTheTable()
    {
        fillTable();
        // The file is complete, so the failure is about row 302 and not about missing bytes. Tag 4
        // would show up if the 301 records that do fit had been kept.
        write(QStringLiteral("23.hy3"), fareFile(302, 4));
        const auto f = load(QStringLiteral("23"));
        QVERIFY(f);
        QCOMPARE(f->kind, FareFailure::Kind::Subscript);
        QCOMPARE(fareFailureMessage(*f), describeSubscriptFailure(302, 1));
        QCOMPARE(m_table.rowCount(), int16_t(301));
        for (int r = 1; r <= kFareTableRows; ++r)
            QVERIFY2(rowHolds(r, 7), qPrintable(QString::number(r)));
    }

    void missingFileOrFolder()
    {
        fillTable();
        const auto missing = load(QStringLiteral("404"));
        QVERIFY(missing);
        QCOMPARE(missing->kind, FareFailure::Kind::FileNotFound);
        QCOMPARE(fareFailureMessage(*missing), QStringLiteral("指定した系統のデータがありません..."));
        // The box's details say what was looked for, and where.
        const QString details = fareFailureDetails(*missing);
        QVERIFY2(details.contains(QStringLiteral("404.hy3")), qPrintable(details));
        QVERIFY2(details.contains(QDir::toNativeSeparators(m_dir.path())), qPrintable(details));

        const auto opened =
            m_table.open(m_dir.filePath(QStringLiteral("no-such-folder")), QStringLiteral("12"));
        QVERIFY(std::holds_alternative<FareFailure>(opened));
        const FareFailure& f = std::get<FareFailure>(opened);
        // A missing folder is a different failure from a missing file, and its message names the
        // path.
        QCOMPARE(f.kind, FareFailure::Kind::FileError);
        QVERIFY(fareFailureMessage(f).contains(QStringLiteral("no-such-folder")));
        QCOMPARE(m_table.rowCount(), int16_t(301));
        QVERIFY(rowHolds(1, 7));
    }

    // A file that ends inside a record, or holds no usable count, must leave
    // the route shown before intact.
    void brokenFilesLeaveTheTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = fareFile(5);
        // Five records make 2 + 5 * 306 = 1532 bytes; without the last byte, cell 150 of record 5
        // is half there.
        QTest::newRow("inside the last record") << good.chopped(1);
        // The count, the name length and one of the two characters that length promises.
        QTest::newRow("inside the first name") << good.left(2 + 2 + 1);
        // Ends exactly between records: five whole ones under a count of 6.
        QTest::newRow("count promises more") << le16(6) + good.mid(2);
        QTest::newRow("no count") << QByteArray(1, '\x05');
        // The count bytes are 00 80, the lowest 16-bit value.
        QTest::newRow("negative count") << le16(-32768) + good.mid(2);
    }
    void brokenFilesLeaveTheTable()
    {
        QFETCH(QByteArray, bytes);
        fillTable();
        write(QStringLiteral("24.hy3"), bytes);
        const auto f = load(QStringLiteral("24"));
        QVERIFY(f);
        QCOMPARE(f->kind, FareFailure::Kind::BadData);
        QVERIFY(!fareFailureMessage(*f).isEmpty());
        QCOMPARE(m_table.rowCount(), int16_t(301));
        for (int r = 1; r <= kFareTableRows; ++r)
            QVERIFY2(rowHolds(r, 7), qPrintable(QString::number(r)));
    }

    void sectionAtOrPastTheCountIsRefused()
    {
        write(QStringLiteral("25.hy3"), fareFile(10));
        // With 10 records, section 9 is the last one accepted.
        QVERIFY(!load(QStringLiteral("25"), 9));
        const auto f = load(QStringLiteral("25"), 10);
        QVERIFY(f);
        QCOMPARE(fareFailureMessage(*f), QStringLiteral("指定した区間はデータの数よりも多いです...\r\n"
                                                        "  解決法：正しい区間を入力して下さい."));
    }

    void setFareCell_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("failure"); // -1: stored
        const int sub = int(FareFailure::Kind::Subscript);
        const int bad = int(FareFailure::Kind::BadValue);
        QTest::newRow("name") << 1 << 1 << QVariant(QStringLiteral("本町")) << -1;
        QTest::newRow("ticket from text") << 301 << 2 << QVariant(QStringLiteral("12")) << -1;
        // Column 1 is the name, 2 the ticket number and 3 to 152 the cells, so column 152 is cell
        // 150.
        QTest::newRow("last cell") << 5 << 152 << QVariant(-1) << -1;
        QTest::newRow("row 0") << 0 << 1 << QVariant(1) << sub;
        QTest::newRow("row 302") << 302 << 1 << QVariant(1) << sub;
        QTest::newRow("column 0") << 1 << 0 << QVariant(1) << sub;
        QTest::newRow("column 153") << 1 << 153 << QVariant(1) << sub;
        // One more than 32767, the largest value a 16-bit cell holds.
        QTest::newRow("too large") << 1 << 3 << QVariant(32768) << bad;
        QTest::newRow("not a number") << 1 << 2 << QVariant(QStringLiteral("abc")) << bad;
    }
    void setFareCell()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(int, failure);
        m_table.clear();
        const auto f = m_table.setCell(row, column, value);
        // Turns the optional failure into a number, so that success and the failure kinds fit one
        // data column.
        QCOMPARE(f ? int(f->kind) : -1, failure);
        if (failure >= 0) return;
        const FareRecord& r = m_table.row(row);
        if (column == 1)
            QCOMPARE(r.stopName, value.toString());
        else if (column == 2)
            QCOMPARE(int(r.ticketNumber), value.toInt());
        else
            QCOMPARE(int(r.cell(column - 2)), value.toInt());
    }
};

QTEST_GUILESS_MAIN(TestFareTable)
#include "test_faretable.moc"
