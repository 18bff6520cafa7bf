// Reading and writing fare data files, on byte fixtures built here by hand.
#include "trip/core/FareFile.h"

#include <QTest>

using namespace q58;

// Checks the fare file parser and writer against files assembled byte by byte. A file is a 16-bit
// record count followed by the records, all numbers stored low byte first; le16() and
// recordBytes() produce that form, and record() builds the matching expected value. Both
// parseFareFile() and writeFareFile() return either a result or a FareFileError, so each test
// first settles which of the two it holds. The metatypes let records and errors serve as table
// columns.
Q_DECLARE_METATYPE(std::vector<q58::FareRecord>)
Q_DECLARE_METATYPE(q58::FareFileError)

namespace {

const QByteArray kFiveCharsSjis("\x92\x86\x89\x9B\x95\x61\x89\x40\x91\x4F"); // 中央病院前
const QString kFiveChars = QStringLiteral("中央病院前");

// Negative values come out in two's complement: -1 gives FF FF and -32768 gives 00 80, while 180
// gives B4 00.
QByteArray le16(int v)
{
    const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    // The length is passed because the bytes may be zero and the array has no terminator.
    return QByteArray(b, 2);
}

// One record: name length and bytes, ticket number, then the given cells
// followed by zeros up to 150.
QByteArray recordBytes(const QByteArray& name, int ticket, const std::vector<int>& cells = {})
{
    // The length field counts Shift-JIS bytes, not characters, so name must already be encoded.
    QByteArray r = le16(int(name.size())) + name + le16(ticket);
    for (int k = 0; k < kFareCellCount; ++k)
        r += le16(k < int(cells.size()) ? cells[size_t(k)] : 0);
    return r;
}

// Cells that are not given keep the value a new FareRecord has, which must be 0 to match the zeros
// recordBytes() writes. No more cells may be passed than a record holds, since the copy does not
// check.
FareRecord record(const QString& name, int16_t ticket, const std::vector<int16_t>& cells = {})
{
    FareRecord r;
    r.stopName = name;
    r.ticketNumber = ticket;
    std::copy(cells.begin(), cells.end(), r.cells.begin());
    return r;
}

// The record number k counts from 1, as the messages show it.
FareFileError truncatedAt(int k, FareFileError::Field field)
{
    FareFileError e;
    e.kind = FareFileError::Kind::Truncated;
    e.record = k;
    e.field = field;
    return e;
}

} // namespace

class TestFareFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parsesRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::vector<FareRecord>>("records");

        QTest::newRow("no records") << le16(0) << std::vector<FareRecord>{};
        // A name of length 0 takes no bytes, so the ticket number follows at once: 01 00, 00 00,
        // 07 00, B4 00.
        QTest::newRow("empty name, next field follows")
            << le16(1) + recordBytes("", 7, {180}) << std::vector<FareRecord>{record("", 7, {180})};
        QTest::newRow("five shift-jis characters are 10 bytes")
            << le16(1) + recordBytes(kFiveCharsSjis, 3) << std::vector<FareRecord>{record(kFiveChars, 3)};
        {
            // The last cell too, so an off-by-one in the cell loop shows.
            std::vector<int> raw(150, 0);
            raw[0] = -1;
            raw[1] = -32768;
            raw[2] = 32767;
            raw[149] = -2;
            std::vector<int16_t> cells(150, 0);
            cells[0] = -1;
            cells[1] = -32768;
            cells[2] = 32767;
            cells[149] = -2;
            QTest::newRow("negative cells kept, -1 included")
                << le16(1) + recordBytes("A", -5, raw) << std::vector<FareRecord>{record("A", -5, cells)};
        }
        // The count alone decides where reading ends, so leftover bytes are no error.
        QTest::newRow("bytes after the last record ignored")
            << le16(2) + recordBytes("\x96\x7B\x92\xAC", 1, {0, 200}) + recordBytes("B", 2) +
                   QByteArray("junk!", 5)
            << std::vector<FareRecord>{record(QStringLiteral("本町"), 1, {0, 200}), record("B", 2)};
        {
            // 302 is stored as 2E 01, so a reader that used only the low byte would stop after 46
            // records. Name, ticket number and first cell all carry the record's number, which
            // exposes a skipped or repeated record.
            QByteArray many = le16(302);
            std::vector<FareRecord> expected;
            for (int k = 1; k <= 302; ++k) {
                many += recordBytes(QByteArray::number(k), k, {k});
                expected.push_back(record(QString::number(k), int16_t(k), {int16_t(k)}));
            }
            QTest::newRow("more records than the table holds") << many << expected;
        }
    }
    void parsesRecords()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::vector<FareRecord>, records);
        const auto parsed = parseFareFile(bytes);
        // QFAIL leaves the function with the parser's own message, so the std::get below cannot
        // throw.
        if (const auto* e = std::get_if<FareFileError>(&parsed)) QFAIL(qPrintable(e->message()));
        const auto& contents = std::get<FareFileContents>(parsed);
        QCOMPARE(contents.count, int16_t(records.size()));
        // The sizes must agree before the loop indexes both lists.
        QCOMPARE(contents.records.size(), records.size());
        for (size_t i = 0; i < records.size(); ++i)
            QVERIFY2(contents.records[i] == records[i], qPrintable(QStringLiteral("record %1").arg(i + 1)));
    }

    void refusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<FareFileError>("error");
        using F = FareFileError::Field;
        // A default-constructed error is the one expected when the file is too short to hold the
        // 2-byte count.
        FareFileError missing;
        FareFileError negative;
        negative.kind = FareFileError::Kind::NegativeCount;

        QTest::newRow("empty file") << QByteArray() << missing;
        QTest::newRow("one byte") << QByteArray(1, '\x01') << missing;
        negative.count = -1;
        QTest::newRow("count -1") << le16(-1) << negative;
        // Each row has stored its own copy of the error, so changing the variable here leaves the
        // row above as it was.
        negative.count = -32768;
        QTest::newRow("count -32768") << le16(-32768) + recordBytes("A", 1) << negative;

        const QByteArray first = recordBytes("A", 1);
        const QByteArray second = recordBytes(kFiveCharsSjis, 2);
        // After two whole records the data is used up, so the third fails at its very first field.
        QTest::newRow("count promises more records")
            << le16(3) + first + second << truncatedAt(3, F::NameLength);
        QTest::newRow("inside the name length")
            << le16(2) + first + second.left(1) << truncatedAt(2, F::NameLength);
        // The 2 length bytes promise a 10-byte name, but only 9 bytes of it follow.
        QTest::newRow("name runs past the end")
            << le16(2) + first + second.left(2 + 9) << truncatedAt(2, F::Name);
        // FF FF has to act as a length of 65535. Taken as -1, it could slip past a check against
        // the end of the data.
        QTest::newRow("name length far past the end")
            << le16(1) + le16(0xFFFF) + "ab" << truncatedAt(1, F::Name);
        QTest::newRow("inside the ticket number")
            << le16(2) + first + second.left(2 + 10 + 1) << truncatedAt(2, F::TicketNumber);
        // Just the second half of cell 150 is missing, which still makes the record incomplete.
        QTest::newRow("inside the cells") << le16(2) + first + second.chopped(1) << truncatedAt(2, F::Cells);
    }
    void refusesBadFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(FareFileError, error);
        const auto parsed = parseFareFile(bytes);
        QVERIFY(std::holds_alternative<FareFileError>(parsed));
        const auto& got = std::get<FareFileError>(parsed);
        // Comparing messages first makes a failure print readable text; the full comparison after
        // it covers the fields themselves.
        QCOMPARE(got.message(), error.message());
        QVERIFY(got == error);
    }

    void messagesNameTheRecord()
    {
        QCOMPARE(truncatedAt(4, FareFileError::Field::Cells).message(),
                 QStringLiteral("truncated at record 4 (in its cells)"));
    }

    void writerMatchesTheLayout()
    {
        // The records take 314 and 304 bytes: 2 for the name length, 10 or 0 for the name, 2 for
        // the ticket number and 300 for the cells. With the count, the file has 620.
        const std::vector<FareRecord> records{record(kFiveChars, 1, {180, -1}), record("", -2, {0, 0, 990})};
        const auto written = writeFareFile(records);
        QVERIFY(std::holds_alternative<QByteArray>(written));
        QCOMPARE(std::get<QByteArray>(written),
                 le16(2) + recordBytes(kFiveCharsSjis, 1, {180, -1}) + recordBytes("", -2, {0, 0, 990}));

        // The byte comparison above fixes the layout itself; reading back alone would miss a
        // mistake that writer and parser share.
        const auto back = parseFareFile(std::get<QByteArray>(written));
        QVERIFY(std::holds_alternative<FareFileContents>(back));
        QVERIFY(std::get<FareFileContents>(back).records == records);
    }

    void writerRefusesNamesWithoutShiftJis()
    {
        // One bad name refuses the whole file, even though the first record could be written, and
        // the error gives the record's position counted from 1.
        const auto written = writeFareFile({record("A", 1), record(QStringLiteral("駅😀"), 2)});
        QVERIFY(std::holds_alternative<FareFileError>(written));
        QCOMPARE(std::get<FareFileError>(written).kind, FareFileError::Kind::UnencodableName);
        QCOMPARE(std::get<FareFileError>(written).record, 2);
    }
};

QTEST_APPLESS_MAIN(TestFareFile)
#include "test_farefile.moc"
