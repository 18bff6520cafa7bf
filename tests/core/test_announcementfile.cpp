// The announcement file: fields, quotes, line ends, Shift-JIS, and each way
// a file can fail.
#include "platform/core/ShiftJis.h"
#include "sound/core/AnnouncementFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

using Entries = QList<AnnouncementEntry>;
// Declaring the element type is enough for the Entries columns below, as Qt registers a QList of a
// declared type by itself.
Q_DECLARE_METATYPE(AnnouncementEntry)

namespace {
AnnouncementEntry e(const char* text, int16_t step, int16_t sound)
{
    return AnnouncementEntry{QString::fromUtf8(text), step, sound};
}
// The result of encode() is unwrapped with value(), so a row may only use text that Shift-JIS can
// hold. Separators, quotes and line ends are ASCII and keep their byte values, so whole records
// can be passed through at once.
QByteArray sjisBytes(const char* utf8)
{
    return sjis::encode(QString::fromUtf8(utf8)).value();
}
} // namespace

// Each _data slot fills a table, and Qt runs the slot of the same name once per row. QFETCH looks
// a column up by name and checks its type, so both must match the addColumn call. The tables feed
// bytes straight to the parser; the later slots go through files on disk and then through the
// writer.
class TestAnnouncementFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Entries>("entries");

        QTest::newRow("plain") << QByteArray("next stop,1,2\r\n") << Entries{e("next stop", 1, 2)};
        // 髙 and ① lie outside the basic JIS X 0208 set, so this row needs the extended Shift-JIS
        // table when encoding and again when parsing.
        QTest::newRow("shift-jis") << sjisBytes("次は、本町です。,1,1\r\n髙田～①,0,3")
                                   << Entries{e("次は、本町です。", 1, 1), e("髙田～①", 0, 3)};
        QTest::newRow("quoted with commas")
            << sjisBytes("\"次は、本町, 終点です。\",1,0") << Entries{e("次は、本町, 終点です。", 1, 0)};
        // Of the three quotes after hi, the first two stand for one literal quote and the third
        // closes the field. Spaces between the closing quote and the comma, and around the flags,
        // are ignored.
        QTest::newRow("doubled quote")
            << QByteArray("\"say \"\"hi\"\"\" , 0 , 0") << Entries{e("say \"hi\"", 0, 0)};
        QTest::newRow("quoted keeps spaces, plain is trimmed")
            << QByteArray("\"  a  \",0,0\n   b  ,0,0") << Entries{e("  a  ", 0, 0), e("b", 0, 0)};
        // The CRLF after c counts as one line end; taken as two, it would add an empty fifth
        // entry.
        QTest::newRow("LF, CR and CRLF; last line end optional")
            << QByteArray("a,1,0\nb,0,1\rc,0,2\r\nd,0,3")
            << Entries{e("a", 1, 0), e("b", 0, 1), e("c", 0, 2), e("d", 0, 3)};
        // The blank line keeps its place as an entry with empty text and zero flags, while the
        // line end after b opens no further line: three entries, not four.
        QTest::newRow("blank line is an empty entry")
            << QByteArray("a,1,1\r\n\r\nb,0,0\r\n") << Entries{e("a", 1, 1), e("", 0, 0), e("b", 0, 0)};
        // The parser checks only that a flag is a whole number of 16 bits. It passes on -1 and 4
        // unchanged and accepts a leading plus sign.
        QTest::newRow("flags out of 1..3 and negative")
            << QByteArray("x,-1,4\r\ny,+2,0") << Entries{e("x", -1, 4), e("y", 2, 0)};
        QTest::newRow("empty text") << QByteArray(",1,0") << Entries{e("", 1, 0)};
        // A flag may be empty or just spaces, but its comma must be there; without the commas the
        // line fails with MissingField, as the failure table shows.
        QTest::newRow("empty flags read as 0")
            << QByteArray("a,,1\r\nb,1,\r\nc, ,\r\n\"d\",,")
            << Entries{e("a", 0, 1), e("b", 1, 0), e("c", 0, 0), e("d", 0, 0)};
        // Exactly the limit still parses. The expected list holds default-constructed entries, so
        // a default entry must equal what a blank line yields.
        QTest::newRow("as many lines as a file may hold")
            << QByteArray(kMaxAnnouncementLines, '\n') << Entries(kMaxAnnouncementLines);
    }
    void parses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Entries, entries);
        const AnnouncementFile f = parseAnnouncementFile(bytes);
        QVERIFY(f.ok());
        QCOMPARE(f.entries, entries);
        // On success each line gives exactly one entry, blank lines included.
        QCOMPARE(f.lineCount, entries.size());
    }

    void fails_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("read"); // entries read before the failure
        QTest::addColumn<int>("lines");

        QTest::newRow("empty file") << QByteArray() << int(AnnouncementError::Empty) << 0 << 0 << 0;
        QTest::newRow("flags missing")
            << QByteArray("a,1,0\r\nb\r\nc,0,0") << int(AnnouncementError::MissingField) << 2 << 1 << 3;
        QTest::newRow("one flag") << QByteArray("a,1") << int(AnnouncementError::MissingField) << 1 << 0 << 1;
        // The comma inside the text splits the line into four fields, so text with a comma has to
        // be quoted.
        QTest::newRow("unquoted comma")
            << QByteArray("a, b,1,0") << int(AnnouncementError::ExtraField) << 1 << 0 << 1;
        QTest::newRow("open quote") << QByteArray("\"a,1,0") << int(AnnouncementError::BadQuote) << 1 << 0
                                    << 1;
        QTest::newRow("text after quote")
            << QByteArray("\"a\"b,1,0") << int(AnnouncementError::BadQuote) << 1 << 0 << 1;
        QTest::newRow("word for a flag")
            << QByteArray("a,1,0\nb,one,0") << int(AnnouncementError::BadFlag) << 2 << 1 << 2;
        QTest::newRow("decimal point")
            << QByteArray("a,1.5,0") << int(AnnouncementError::BadFlag) << 1 << 0 << 1;
        // 40000 exceeds the int16_t maximum of 32767 and is refused; a plain narrowing would turn
        // it into -25536.
        QTest::newRow("beyond 16 bits")
            << QByteArray("a,1,40000") << int(AnnouncementError::BadFlag) << 1 << 0 << 1;
        // Past the caps nothing is read at all.
        QTest::newRow("one line too many")
            << QByteArray(kMaxAnnouncementLines + 1, '\n') << int(AnnouncementError::TooLarge) << 0 << 0 << 0;
        // Five bytes of record plus the cap minus 4 spaces come to the cap plus 1.
        QTest::newRow("one byte too many")
            << (QByteArray("a,0,0") + QByteArray(kMaxAnnouncementFileBytes - 4, ' '))
            << int(AnnouncementError::TooLarge) << 0 << 0 << 0;
    }
    void fails()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        QFETCH(int, line);
        QFETCH(int, read);
        QFETCH(int, lines);
        const AnnouncementFile f = parseAnnouncementFile(bytes);
        QVERIFY(!f.ok());
        // A failed QVERIFY returns from the slot, so the error is dereferenced only once ok() has
        // reported false.
        QCOMPARE(int(*f.error), error);
        QCOMPARE(f.errorLine, line);
        QCOMPARE(f.entries.size(), read);
        QCOMPARE(f.lineCount, lines);
    }

    void readsFiles()
    {
        QTemporaryDir dir;
        QCOMPARE(readAnnouncementFile(dir.filePath(QStringLiteral("none.csv"))).error,
                 std::optional(AnnouncementError::NoFile));
        // The directory exists but cannot be read as a file, and gives the same error as a missing
        // one.
        QCOMPARE(readAnnouncementFile(dir.path()).error, std::optional(AnnouncementError::NoFile));

        const QString path = dir.filePath(QStringLiteral("12tp.csv"));
        {
            // The inner scope destroys the QFile, which flushes and closes it, before the reader
            // opens the same path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(sjisBytes("\"次は、本町です。\",1,1\r\n終点です。,0,0\r\n"));
        }
        const AnnouncementFile f = readAnnouncementFile(path);
        QVERIFY(f.ok());
        QCOMPARE(f.entries, (Entries{e("次は、本町です。", 1, 1), e("終点です。", 0, 0)}));
        // The file is closed again: it can be removed at once.
        QVERIFY(QFile::remove(path));

        // A file beyond the cap is refused by its size, before it is read.
        const QString large = dir.filePath(QStringLiteral("99tp.csv"));
        {
            QFile f(large);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 20 << 20 is 20971520 bytes; resize() sets that length without the test building the
            // content in memory. The cap must stay below this size for the row to hold.
            QVERIFY(f.resize(20 << 20));
        }
        const AnnouncementFile refused = readAnnouncementFile(large);
        QCOMPARE(refused.error, std::optional(AnnouncementError::TooLarge));
        QCOMPARE(refused.lineCount, 0);
    }

    void sampleTapeReads()
    {
        // The source directory macro is joined to the relative path at compile time, so the sample
        // is found whatever the working directory. The checks below are tied to that sample's
        // content and change with it.
        const AnnouncementFile f =
            readAnnouncementFile(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../samples/12tp.csv"));
        QVERIFY(f.ok());
        QCOMPARE(f.entries.size(), 26);
        QVERIFY(f.entries.first().text.startsWith(QStringLiteral("このバスは、")));
        QCOMPARE(f.entries.at(1).stepFlag, int16_t(1));
        QCOMPARE(f.entries.at(1).soundFlag, int16_t(1));
    }

    // What is written reads back the same, whatever the text holds.
    void writesWhatReadsBack()
    {
        // Each text needs care when written: a comma and outer spaces survive only inside quotes,
        // inner quotes must be doubled, and %1 would be replaced if the text went through
        // QString::arg first.
        const Entries entries{e("次は、本町です。 Next, Honmachi.", 1, 1), e("  spaced  ", 0, 0),
                              e("say \"hi\"", 0, 2), e("100%1 %2", -1, 3), e("", 1, 0)};
        const auto bytes = writeAnnouncementFile(entries);
        QVERIFY(bytes);
        QVERIFY(bytes->endsWith("\r\n"));
        const AnnouncementFile back = parseAnnouncementFile(*bytes);
        QVERIFY(back.ok());
        QCOMPARE(back.entries, entries);
        // An entry takes one line, so text with a line break cannot be written, and the writer
        // returns no bytes at all.
        QVERIFY(!writeAnnouncementFile({e("two\nlines", 1, 1)}));
        // These four UTF-8 bytes are U+1F600, which Shift-JIS lacks; the writer refuses it and
        // puts no substitute character in the output.
        QVERIFY(!writeAnnouncementFile({e("\xF0\x9F\x98\x80", 1, 1)}));
    }
};

QTEST_GUILESS_MAIN(TestAnnouncementFile)
#include "test_announcementfile.moc"
