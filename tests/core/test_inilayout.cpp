// The settings file layout: the bytes of every item, reading cut or odd
// files, the values the controls refuse, and saving without losing the old
// file.
#include "SampleOptions.h"
#include "platform/core/ShiftJis.h"
#include "settings/core/IniFile.h"
#include "settings/core/IniLayout.h"
#include "settings/core/OptionsLoad.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace q58;

namespace {

// Checks the settings reader, writer, value checks and option loading against a second description
// of the format kept here. The rows and values() give the stored values in file order, and
// fileOf() turns them into bytes without calling writeSettings, so an error in the writer cannot
// hide in the expectation. variedSettings() builds the same varied values through the named
// fields, which ties each field to its place in the file. The later tests change single values,
// cut the bytes or make real saves fail, and then compare what is left.
enum class Kind { Text, I16, I32 };

// Items 1..74: kind, first-start value, a second in-range value, and for
// texts a second text. Items 75..77 are tables, added by values().
struct Row
{
    // Sets the stored width: two bytes for I16, four for I32, and a two-byte count followed by the
    // text itself for Text.
    Kind kind;
    qint32 first;
    qint32 varied;
    // UTF-8, and null for numbers. Only Pick::Varied uses it; at first start the texts are empty,
    // apart from a date passed to values().
    const char* text;
};

// The position in the array is the item number less one, so a row added or moved in the middle
// shifts every item after it.
const Row kRows[74] = {
    {Kind::Text, 0, 0, "C:\\運賃データ"}, // 1
    {Kind::Text, 0, 0, "D:/放送"},
    {Kind::I16, 1, 0, nullptr},
    {Kind::I32, 0xFFFFFF, 0x123456, nullptr},
    {Kind::I32, 0xC0FFC0, 0x000001, nullptr}, // 5
    {Kind::I32, 0xC0FFC0, 0xABCDEF, nullptr},
    {Kind::I16, 0, 11, nullptr},
    {Kind::I16, 0, 1, nullptr},
    {Kind::I16, -1, 0, nullptr},
    {Kind::I16, 0, -1, nullptr}, // 10
    {Kind::I16, -1, 0, nullptr},
    {Kind::I16, 0, -1, nullptr},
    {Kind::I16, -1, 0, nullptr},
    {Kind::I16, 0, -1, nullptr},
    {Kind::I16, -1, 0, nullptr}, // 15
    {Kind::I16, 0, -1, nullptr},
    {Kind::Text, 0, 0, "パネルOFF.bmp"},
    {Kind::Text, 0, 0, "on1.gif"},
    {Kind::Text, 0, 0, "ｵﾝ2.jpg"},
    {Kind::I32, 0x808080, 0x010203, nullptr}, // 20
    {Kind::I32, 0x969696, 0x040506, nullptr},
    {Kind::I32, 0x72D2F8, 0x070809, nullptr},
    {Kind::I16, 0, 1, nullptr},
    {Kind::I16, 0, 39, nullptr},
    {Kind::I16, 0, 1, nullptr}, // 25
    {Kind::I16, 0, 1, nullptr},
    {Kind::I16, 0, 5, nullptr},
    {Kind::I16, 0, 1, nullptr},
    {Kind::I16, 0, 6, nullptr},
    {Kind::I16, 0, 1, nullptr}, // 30
    {Kind::I16, 0, 149, nullptr},
    {Kind::I16, 0, 7, nullptr},
    {Kind::I32, 0x808080, 0x0A0B0C, nullptr},
    {Kind::I32, 0x00FFFF, 0x0D0E0F, nullptr},
    {Kind::I16, -1, 4, nullptr}, // 35
    {Kind::I16, 0, 1, nullptr},
    {Kind::I16, -1, 2, nullptr},
    {Kind::I32, 0x00FFFF, 0x101112, nullptr},
    {Kind::I16, -1, 3, nullptr},
    {Kind::I16, 0, 1, nullptr}, // 40
    {Kind::Text, 0, 0, "系統.wav"},
    {Kind::Text, 0, 0, "reset.wav"},
    {Kind::I16, -1, 0, nullptr},
    {Kind::I16, 0, -1, nullptr},
    {Kind::I16, 0, -1, nullptr}, // 45
    {Kind::I16, -1, 0, nullptr},
    {Kind::Text, 0, 0, "step.mid"},
    {Kind::I16, 0, 149, nullptr},
    {Kind::Text, 0, 0, "1.wav"},
    {Kind::Text, 0, 0, "2.wav"}, // 50
    {Kind::Text, 0, 0, "3.wav"},
    {Kind::I16, -1, 0, nullptr},
    {Kind::I16, 0, -1, nullptr},
    {Kind::I16, -1, 0, nullptr},
    {Kind::I16, 0, -1, nullptr}, // 55
    {Kind::Text, 0, 0, "pre.wav"},
    {Kind::Text, 0, 0, "f1.wav"},
    {Kind::Text, 0, 0, "f2.wav"},
    {Kind::Text, 0, 0, "f3.wav"},
    {Kind::I16, 0, 1, nullptr}, // 60
    {Kind::Text, 0, 0, "plug\\券.4SP"},
    {Kind::I16, -1, 0, nullptr},
    {Kind::I16, 0, 0, nullptr},
    {Kind::I16, 0, -1, nullptr},
    {Kind::Text, 0, 0, "2031/12/31"}, // 65
    {Kind::I16, 0, 1, nullptr},
    {Kind::I32, 5, 2000, nullptr},
    {Kind::I32, 1500, 3000, nullptr},
    {Kind::I16, 0, 1, nullptr},
    {Kind::I16, 0, 1, nullptr}, // 70
    {Kind::I32, 0, -15, nullptr},
    {Kind::I32, 0, 14400, nullptr},
    {Kind::I32, 0, 30, nullptr},
    {Kind::I32, 0, -450, nullptr},
};

qint32 variedColour(int i)
{
    // Gives each entry its own colour within 24 bits, from 0x010101 for the first to 0x111111 for
    // the seventeenth, so two swapped entries are noticed.
    return 0x010101 * (i + 1);
}
qint16 variedSlotField(int i)
{
    // Runs through -2 to 4 and starts over every seven fields. As a slot has three fields,
    // neighbouring slots differ: the first gets -2, -1, 0 and the second 1, 2, 3.
    return qint16(i % 7 - 2);
}

// One stored value of the file, in file order.
struct Value
{
    // Entries of a table repeat the item number, so item 75 occurs 17 times and item 77 occurs 120
    // times in the list.
    int item;
    Kind kind;
    qint32 number;
    QString text;
};

// VariedNoTexts has the varied numbers but empty texts, which keeps the file at its minimum size
// and every value at a fixed offset.
enum class Pick { First, Varied, VariedNoTexts };

// The list has 212 entries for every pick: 74 single values, 17 colours, the slot count and 120
// slot fields. Equal indices therefore mean the same stored value in any two lists, which
// truncatedFile() depends on. The date and place arguments matter for Pick::First alone.
QList<Value> values(Pick pick, const QString& date = QString(), qint32 ctlLeft = 0, qint32 ctlTop = 0)
{
    QList<Value> out;
    for (int n = 1; n <= 74; ++n) {
        const Row& r = kRows[n - 1];
        Value v{n, r.kind, pick == Pick::First ? r.first : r.varied, QString()};
        if (r.kind == Kind::Text && pick == Pick::Varied) v.text = QString::fromUtf8(r.text);
        if (pick == Pick::First && n == 65) v.text = date;
        if (pick == Pick::First && n == 71) v.number = ctlLeft;
        if (pick == Pick::First && n == 72) v.number = ctlTop;
        out.append(v);
    }
    for (int i = 0; i < 17; ++i)
        out.append({75, Kind::I32, pick == Pick::First ? 0 : variedColour(i), {}});
    // The slot count is 40 in every pick, since a save writes 40 whatever was read.
    out.append({76, Kind::I16, 40, {}});
    for (int i = 0; i < 120; ++i)
        out.append({77, Kind::I16, pick == Pick::First ? 0 : variedSlotField(i), {}});
    return out;
}

QByteArray bytesOf(const Value& v)
{
    QByteArray b;
    char buf[4];
    switch (v.kind) {
    case Kind::Text: {
        // The texts used here need a CP932 form, because the encoded result is taken without
        // testing for failure.
        const QByteArray t = sjis::encode(v.text).value();
        // The count is in encoded bytes, low byte first, with no terminator: "1.wav" becomes 05 00
        // and its five bytes, and an empty text is just 00 00.
        qToLittleEndian<quint16>(quint16(t.size()), buf);
        b.append(buf, 2).append(t);
        break;
    }
    case Kind::I16:
        qToLittleEndian<qint16>(qint16(v.number), buf);
        b.append(buf, 2);
        break;
    case Kind::I32:
        qToLittleEndian<qint32>(v.number, buf);
        b.append(buf, 4);
        break;
    }
    return b;
}

QByteArray fileOf(const QList<Value>& vs)
{
    QByteArray out;
    for (const Value& v : vs)
        out.append(bytesOf(v));
    return out;
}

// Whether item n holds the same value in a and b.
bool sameItem(const AppSettings& a, const AppSettings& b, int n)
{
    // The visit finds the type of item n in a, and std::get asks for that same type in b. T keeps
    // the const of the pointer, as the variant for const settings holds pointers to const.
    return std::visit(
        [&b, n](const auto* fa) {
            using T = std::remove_pointer_t<decltype(fa)>;
            return *fa == *std::get<T*>(iniField(b, n));
        },
        iniField(a, n));
}

// The settings of Pick::Varied, set field by field after the controls.
AppSettings variedSettings(bool withTexts)
{
    AppSettings s;
    // Without texts every string becomes empty, so the result matches Pick::VariedNoTexts instead
    // of Pick::Varied.
    const auto t = [withTexts](const char* utf8) { return withTexts ? QString::fromUtf8(utf8) : QString(); };
    Options& o = s.options;
    o = test::variedOptions();
    o.folders = {t("C:\\運賃データ"), t("D:/放送")};
    o.panelPictures.userFiles = {t("パネルOFF.bmp"), t("on1.gif"), t("ｵﾝ2.jpg")};
    o.sounds.routeSet = t("系統.wav");
    o.sounds.reset = t("reset.wav");
    o.sounds.step = t("step.mid");
    o.sounds.stepByColumnValue = {t("1.wav"), t("2.wav"), t("3.wav")};
    o.sounds.preAnnouncement = t("pre.wav");
    o.sounds.preByFlag = {t("f1.wav"), t("f2.wav"), t("f3.wav")};
    o.preview.plugin = t("plug\\券.4SP");
    o.preview.fixedDate = t("2031/12/31");
    // Items 66 to 72 in file order; the fare panel in the next line holds items 73 and 74.
    s.controlPanel = {1, {2000, 3000}, 1, 1, -15, 14400};
    s.farePanel = {30, -450};
    for (int i = 0; i < 17; ++i)
        s.customColours[i] = variedColour(i);
    // Three consecutive fields make one slot, in the order in which values() lists them for item
    // 77.
    for (int i = 0; i < 40; ++i)
        s.slotFormats[i] = {variedSlotField(3 * i), variedSlotField(3 * i + 1), variedSlotField(3 * i + 2)};
    return s;
}

// Offset of each item's first byte, and the end, for messages.
int itemAt(const QList<Value>& vs, qsizetype offset)
{
    // Adds up the value sizes until the offset falls inside one. With empty texts, offsets 0 and 1
    // give item 1 and offset 2 gives item 2; an offset at or past the end gives 0.
    qsizetype pos = 0;
    for (const Value& v : vs) {
        pos += bytesOf(v).size();
        if (offset < pos) return v.item;
    }
    return 0;
}

void compareFile(const QByteArray& actual, const QList<Value>& expected)
{
    const QByteArray want = fileOf(expected);
    // The bytes are compared before the sizes, so a shifted field is reported with its item number
    // and not merely as a wrong length. A failure returns from this helper only; the calling test
    // runs on.
    for (qsizetype i = 0; i < qMin(actual.size(), want.size()); ++i)
        if (actual[i] != want[i])
            QFAIL(qPrintable(QStringLiteral("byte %1 (item %2): %3, expected %4")
                                 .arg(i)
                                 .arg(itemAt(expected, i))
                                 .arg(uchar(actual[i]), 2, 16, QLatin1Char('0'))
                                 .arg(uchar(want[i]), 2, 16, QLatin1Char('0'))));
    QCOMPARE(actual.size(), want.size());
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one in the comparisons.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// QTest columns and QFETCH need the pair as a metatype, and the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(q58::OptionPair)

class TestIniLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstStartBytes()
    {
        // The record defaults alone: every text empty, the 488-byte minimum.
        const QByteArray plain = writeSettings(AppSettings{});
        // The 17 empty texts take 34 bytes, 15 long numbers 60 and 42 short ones 84, which makes
        // 178. The tables add 68, 2 and 240, which gives 488.
        QCOMPARE(plain.size(), kIniMinimumSize);
        compareFile(plain, values(Pick::First));

        // What a first start saves: the fixed date and the control panel's
        // start-up place as well.
        const QDate day(2024, 5, 6);
        const QByteArray first = writeSettings(firstStartSettings(day, 21180, 13740));
        compareFile(first, values(Pick::First, QStringLiteral("2024/05/06"), 21180, 13740));
        // The date adds its ten single-byte characters; its two-byte count is already part of the
        // minimum.
        QCOMPARE(first.size(), kIniMinimumSize + 10);
        // 0 is the answer when no item is refused, which works because items are numbered from 1.
        QCOMPARE(firstRefusedItem(firstStartSettings(day, 0, 0)), 0);
    }

    void variedBytes()
    {
        // Catches any field stored in the wrong place, e.g. the option
        // buttons and lists whose file order differs from their indices.
        compareFile(writeSettings(variedSettings(true)), values(Pick::Varied));
        QCOMPARE(firstRefusedItem(variedSettings(true)), 0);
    }

    void textCountIsBytes()
    {
        AppSettings s;
        s.options.folders.fares = QStringLiteral("運賃資料"); // four double-byte characters
        const QByteArray b = writeSettings(s);
        // Four characters give a count of 8, so a count taken from the string length would be
        // caught here.
        QCOMPARE(b.left(2), QByteArray("\x08\x00", 2));
        QCOMPARE(sjis::decode(b.mid(2, 8)), s.options.folders.fares);
        QCOMPARE(b.size(), kIniMinimumSize + 8);
        // A character without a CP932 form is stored as "?".
        s.options.folders.fares = QStringLiteral("a😀");
        // The emoji is two UTF-16 units in the QString but yields a single "?", hence a count of
        // 2. The literal is split because the "a" would otherwise be read as part of the hex
        // escape.
        QCOMPARE(writeSettings(s).left(4), QByteArray("\x02\x00"
                                                      "a?",
                                                      4));
    }

    void overlongTextIsCutAtACharacter()
    {
        AppSettings s;
        s.options.folders.announcements =
            QStringLiteral("A") + QString(40000, QChar(0x6771)); // 1 + 80000 bytes
        const QByteArray b = writeSettings(s);
        // The count stands at offset 2, behind the empty first text. The single-byte "A" plus
        // 32767 double-byte characters make exactly 65535 bytes, the largest count 16 bits can
        // hold.
        QCOMPARE(qFromLittleEndian<quint16>(b.constData() + 2), quint16(0xFFFF));
        const IniReadResult r = readSettings(b, AppSettings{});
        QCOMPARE(r.stop, IniReadStop::Complete);
        QCOMPARE(r.settings.options.folders.announcements,
                 QStringLiteral("A") + QString(32767, QChar(0x6771)));
        // Saving the cut text again gives the same bytes, so repeated saves do not shorten it
        // further.
        QCOMPARE(writeSettings(r.settings), b);
    }

    void loadThenSaveIsIdentical_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("first start") << fileOf(values(Pick::First, QStringLiteral("2024/05/06"), 300, 600));
        QTest::newRow("varied, texts") << fileOf(values(Pick::Varied));
        QTest::newRow("varied, no texts") << fileOf(values(Pick::VariedNoTexts));
    }
    void loadThenSaveIsIdentical()
    {
        // The file comes from fileOf(), so an error that reader and writer share would still have
        // to reproduce these bytes to pass.
        QFETCH(QByteArray, file);
        const IniReadResult r = readSettings(file, AppSettings{});
        QCOMPARE(r.stop, IniReadStop::Complete);
        // Items are counted, not stored values, so a whole table adds one.
        QCOMPARE(r.itemsRead, kIniItemCount);
        QCOMPARE(r.bytesUsed, file.size());
        QCOMPARE(writeSettings(r.settings), file);
    }

    void slotCountIsIgnored_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("0") << 0;
        QTest::newRow("39") << 39;
        QTest::newRow("41") << 41;
        QTest::newRow("-1") << -1;
        QTest::newRow("32767") << 32767;
    }
    void slotCountIsIgnored()
    {
        QFETCH(int, count);
        QList<Value> vs = values(Pick::VariedNoTexts);
        for (Value& v : vs)
            if (v.item == 76) v.number = count;
        const IniReadResult r = readSettings(fileOf(vs), AppSettings{});
        QCOMPARE(r.stop, IniReadStop::Complete);
        // All 40 slots are read even when the stored count is 0 or -1, and a count of 32767 does
        // not make the reader look for more.
        QCOMPARE(r.settings.slotFormats, variedSettings(false).slotFormats);
        // The odd count stays visible in the settings just read; only the save replaces it.
        QCOMPARE(r.settings.slotCount, qint16(count));
        // Written back as 40 whatever was read.
        compareFile(writeSettings(r.settings), values(Pick::VariedNoTexts));
    }

    void trailingBytesAreIgnored()
    {
        const QByteArray file = fileOf(values(Pick::Varied));
        const IniReadResult r = readSettings(file + QByteArray(100, '\xEE'), AppSettings{});
        QCOMPARE(r.stop, IniReadStop::Complete);
        // The extra bytes are not counted as used, so the end of the last item can be told from
        // the end of the file.
        QCOMPARE(r.bytesUsed, file.size());
        QCOMPARE(r.settings, variedSettings(true));
    }

    // Every cut keeps each whole value before it and leaves the rest as the
    // base had it.
    void truncatedFile_data()
    {
        QTest::addColumn<bool>("withTexts");
        QTest::newRow("texts empty") << false;
        QTest::newRow("with texts") << true;
    }
    void truncatedFile()
    {
        QFETCH(bool, withTexts);
        const QList<Value> varied = values(withTexts ? Pick::Varied : Pick::VariedNoTexts);
        const QList<Value> first = values(Pick::First);
        const QByteArray file = fileOf(varied);
        if (!withTexts) QCOMPARE(file.size(), kIniMinimumSize);
        // Tries every length from the empty file to one byte short; the full length is left out
        // because it would read as Complete.
        for (qsizetype cut = 0; cut < file.size(); ++cut) {
            const IniReadResult r = readSettings(file.left(cut), AppSettings{});
            QList<Value> expected;
            qsizetype end = 0;
            qsizetype used = 0;
            for (qsizetype i = 0; i < varied.size(); ++i) {
                end += bytesOf(varied[i]).size();
                // A value is kept only if its last byte lies before the cut, so a text cut in the
                // middle falls back as a whole to the base. The base is AppSettings{}, whose
                // stored form is Pick::First.
                expected.append(end <= cut ? varied[i] : first[i]);
                if (end <= cut) used = end;
            }
            // The first value not kept belongs to the item that was cut.
            const int cutItem = itemAt(varied, used);
            int partial = 0;
            end = 0;
            for (const Value& v : varied) {
                end += bytesOf(v).size();
                // Counts the whole values inside the cut item, which can be above zero only in a
                // table. Without texts the colours start at byte 178, so a cut at 187 keeps two of
                // them, up to byte 186: partial is 2, used is 186 and 74 items are read.
                partial += v.item == cutItem && end <= cut;
            }
            // Settings are compared through their stored bytes, which lets expected values from
            // two lists be mixed freely.
            const QByteArray got = writeSettings(r.settings);
            if (got != fileOf(expected))
                QFAIL(qPrintable(QStringLiteral("cut at %1 (item %2)").arg(cut).arg(itemAt(varied, cut))));
            QCOMPARE(r.stop, IniReadStop::Truncated);
            QCOMPARE(r.itemsRead, cutItem - 1);
            QCOMPARE(r.partialValues, partial);
            QCOMPARE(r.bytesUsed, used);
        }
    }

    void oddBytesNeverBreakTheRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The count claims 65535 bytes where three follow. The literal is split so that "abc" is
        // not taken as hex digits.
        QTest::newRow("huge first count") << QByteArray("\xFF\xFF"
                                                        "abc",
                                                        5);
        // The first text is empty and valid; the second claims 16 bytes and has two.
        QTest::newRow("count past the end") << QByteArray("\x00\x00\x10\x00"
                                                          "xy",
                                                          6);
        // 0x82 opens a double-byte character that 0x01 cannot complete. The 600 zero bytes are
        // more than the other items need, so the read goes on past the broken text to the end.
        QTest::newRow("broken CP932") << QByteArray("\x03\x00\x82\x01\xA0", 5) + QByteArray(600, '\0');
        QTest::newRow("all FF") << QByteArray(2000, '\xFF');
    }
    void oddBytesNeverBreakTheRead()
    {
        QFETCH(QByteArray, file);
        const IniReadResult r = readSettings(file, AppSettings{});
        QVERIFY(r.bytesUsed <= file.size());
        // Whatever was read comes back the same from its own save.
        const IniReadResult again = readSettings(writeSettings(r.settings), AppSettings{});
        QCOMPARE(again.stop, IniReadStop::Complete);
        AppSettings expected = r.settings;
        // The save writes kSlotCount in place of the count that was read, so this one field may
        // differ after the second read.
        expected.slotCount = kSlotCount;
        QCOMPARE(again.settings, expected);
    }

    void refusedValues_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("refused");
        // Where a range has an end, rows often stand on both sides of it, such as 11 and 12 for
        // item 7 or 149 and 150 for item 31. Values for two-byte items must fit 16 bits, as
        // bytesOf() would otherwise change them.
        const struct
        {
            const char* name;
            int item, value;
            bool refused;
        } rows[] = {
            {"Check1 2", 3, 2, true},
            {"Check1 -1", 3, -1, true},
            {"colour above 24 bits", 4, 0x1000000, true},
            {"colour negative", 22, -1, true},
            {"colour white", 38, 0xFFFFFF, false},
            {"Combo2 last", 7, 11, false},
            {"Combo2 past last", 7, 12, true},
            {"Combo2 none", 7, -1, false},
            {"Combo2 below none", 7, -2, true},
            {"option button any non-zero", 9, 5, false},
            {"Combo4(0) past slot 40", 24, 40, true},
            {"Combo4(4) column 150", 31, 149, false},
            {"Combo4(4) past column 150", 31, 150, true},
            {"Combo3 past last", 35, 5, true},
            {"Combo6 past last", 37, 3, true},
            {"Combo5 last", 39, 3, false},
            {"Combo5 past last", 39, 4, true},
            {"Combo1 past column 150", 48, 150, true},
            {"chkUseSeiriPrev 2", 60, 2, true},
            {"EntryPanel other index", 66, 7, false},
            {"scroll speed 0", 67, 0, true},
            {"scroll speed 2001", 67, 2001, true},
            {"scroll wait 3001", 68, 3001, true},
            {"scroll wait -1", 68, -1, true},
            {"late-night fare 2", 69, 2, true},
            {"window far off screen", 73, -2000000, false},
        };
        for (const auto& r : rows)
            QTest::newRow(r.name) << r.item << r.value << r.refused;
    }
    void refusedValues()
    {
        QFETCH(int, item);
        QFETCH(int, value);
        QFETCH(bool, refused);
        QList<Value> vs = values(Pick::First);
        // All other items keep their first-start values, which pass the checks, so the changed
        // item is the only one that can be refused.
        for (Value& v : vs)
            if (v.item == item) v.number = value;
        const IniReadResult r = readSettings(fileOf(vs), AppSettings{});
        // Reading does not judge values: a refused number is still read in full, and checkItem()
        // finds it afterwards.
        QCOMPARE(r.stop, IniReadStop::Complete);
        const std::optional<IniError> e = checkItem(r.settings, item);
        QCOMPARE(e.has_value(), refused);
        QCOMPARE(firstRefusedItem(r.settings), refused ? item : 0);
        if (refused)
            QCOMPARE(iniErrorMessage(*e),
                     QStringLiteral("エラー Code:380\r\n内容:プロパティの値が不正です。"));
    }

    // A load refused at an item keeps every option item before it and none
    // after; the backlight picture is chosen again once items 1..19 are in.
    void loadStopsAtTheFirstRefusal_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<qint32>("value");
        QTest::newRow("Check1") << 3 << qint32(2);
        QTest::newRow("Combo2") << 7 << qint32(12);
        QTest::newRow("Combo4(0)") << 24 << qint32(40);
        QTest::newRow("Combo3") << 35 << qint32(5);
        QTest::newRow("Combo1") << 48 << qint32(150);
        QTest::newRow("chkUseSeiriPrev") << 60 << qint32(2);
        QTest::newRow("none") << 0 << qint32(0);
    }
    void loadStopsAtTheFirstRefusal()
    {
        QFETCH(int, refused);
        QFETCH(qint32, value);
        // Starts from settings in which every item is accepted and differs as far as possible from
        // Options{}, then spoils a single item.
        AppSettings read = variedSettings(true);
        if (refused != 0)
            std::visit(
                [value](auto* f) {
                    // Only two-byte items are changed, so a data row naming a text or a four-byte
                    // item would leave the settings as they were and nothing would be refused.
                    if constexpr (std::is_same_v<decltype(f), qint16*>) *f = qint16(value);
                },
                iniField(read, refused));
        const OptionsLoad load = loadOptions(Options{}, read);
        QCOMPARE(load.refusal.has_value(), refused != 0);
        if (load.refusal) QCOMPARE(load.refusal->number, iniErr::InvalidPropertyValue);
        // A refusal at item 24 comes after the pictures were taken, one at item 3 or 7 before.
        QCOMPARE(load.panelPicturesTaken, refused == 0 || refused > 19);

        AppSettings got;
        // iniField() works on whole settings, so the loaded options are wrapped for sameItem().
        got.options = load.options;
        const AppSettings first;
        // Items from 66 on belong to the control panel, the fare panel and the tables, which
        // loadOptions() does not return.
        for (int n = 1; n <= 65; ++n) {
            // The refused item itself counts as not taken and must still hold the value of the
            // base.
            const bool taken = refused == 0 || n < refused;
            const AppSettings& source = taken ? read : first;
            QVERIFY2(sameItem(got, source, n), qPrintable(QStringLiteral("item %1").arg(n)));
        }
    }

    // Option buttons load as the dialog's buttons take them: the last
    // selection of a set wins, a clear clears only its own button.
    void loadTakesOptionButtonRules_data()
    {
        QTest::addColumn<OptionPair>("current");
        QTest::addColumn<OptionPair>("stored");
        QTest::addColumn<OptionPair>("taken");
        // A selected button is stored as -1 and a cleared one as 0.
        const OptionPair first{-1, 0}, second{0, -1}, none{0, 0};
        QTest::newRow("both selected") << first << OptionPair{-1, -1} << second;
        // The stored 5 selects the first button and comes out as -1, so a loaded pair holds only
        // the usual two values.
        QTest::newRow("any non-zero selects") << second << OptionPair{5, 0} << first;
        QTest::newRow("both cleared over the first") << first << none << none;
        QTest::newRow("both cleared over the second") << second << none << none;
        QTest::newRow("a selection clears the other") << second << first << first;
    }
    void loadTakesOptionButtonRules()
    {
        QFETCH(OptionPair, current);
        QFETCH(OptionPair, stored);
        QFETCH(OptionPair, taken);
        Options base;
        // The same pair goes through two separate button sets, one before and one after item 19.
        base.panelPictures.mode = current;
        base.sounds.prePlay = current;
        AppSettings read;
        read.options.panelPictures.mode = stored;
        read.options.sounds.prePlay = stored;
        const OptionsLoad load = loadOptions(base, read);
        QVERIFY(!load.refusal);
        QCOMPARE(load.options.panelPictures.mode, taken);
        QCOMPARE(load.options.sounds.prePlay, taken);
    }

    // The three date buttons are one set.
    void loadTakesTheDateButtons()
    {
        AppSettings read;
        read.options.preview.date = {-1, -1, -1};
        // With all three selected, the third wins, as each selection clears the other two.
        QCOMPARE(loadOptions(Options{}, read).options.preview.date, (Options::TicketDate{0, 0, -1}));
        read.options.preview.date = {0, 0, 0};
        // The base has the first button selected, so this shows that clearing every button leaves
        // none selected.
        QCOMPARE(loadOptions(Options{}, read).options.preview.date, (Options::TicketDate{0, 0, 0}));
    }

    void errorMessage()
    {
        QCOMPARE(iniErrorMessage(75, QStringLiteral("説明")), QStringLiteral("エラー Code:75\r\n内容:説明"));
    }

    void fileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Q58.in4"));
        // A file that does not exist has a status of its own, apart from Failed, as on a first
        // start.
        QCOMPARE(loadIniFile(path, AppSettings{}).status, IniLoad::Status::Missing);

        // A longer old file leaves nothing behind.
        QVERIFY(writeAll(path, QByteArray(5000, 'x')));
        QCOMPARE(saveIniFile(path, variedSettings(true)), std::nullopt);
        QCOMPARE(readAll(path), fileOf(values(Pick::Varied)));
        const IniLoad load = loadIniFile(path, AppSettings{});
        QCOMPARE(load.status, IniLoad::Status::Read);
        QCOMPARE(load.read.settings, variedSettings(true));
        // The folder listing proves that the save leaves no helper file beside the settings.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Q58.in4")});
    }

    void loadFailures()
    {
        QTemporaryDir dir;
        // The path exists but is a folder, so the result has to be Failed with an error number,
        // not Missing.
        const IniLoad folder = loadIniFile(dir.path(), AppSettings{});
        QCOMPARE(folder.status, IniLoad::Status::Failed);
        QCOMPARE(folder.error.number, iniErr::PathFileAccess);
    }

    void failedSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Q58.in4"));
        const QByteArray old = fileOf(values(Pick::Varied));
        QVERIFY(writeAll(path, old));
        // Runs after each failed save and checks both the old bytes and the folder, so a
        // half-written extra file counts as a failure too.
        const auto onlyOldFileLeft = [&] {
            QCOMPARE(readAll(path), old);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Q58.in4")});
        };

        // The write fails half way: the file size limit stops it whoever runs it.
        {
            // By default this signal ends the process when a write passes the size limit; ignored,
            // the write returns an error that saveIniFile() can report.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit saved{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
            rlimit small = saved;
            // 100 bytes is less than the 488 of the smallest file, so no save can finish. Only the
            // soft limit is lowered, because a process without privileges cannot raise the hard
            // one again.
            small.rlim_cur = 100;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            const std::optional<IniError> e = saveIniFile(path, AppSettings{});
            // Limit and handler are put back before any check, since a failing check leaves the
            // function at once and later writes of this process would still be limited.
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
            QVERIFY(e.has_value());
            QCOMPARE(e->number, iniErr::DeviceIo);
            onlyOldFileLeft();
        }

        // A folder that is a file.
        const std::optional<IniError> noFolder =
            saveIniFile(path + QStringLiteral("/Q58.in4"), AppSettings{});
        QVERIFY(noFolder.has_value());
        QCOMPARE(noFolder->number, iniErr::PathNotFound);
        onlyOldFileLeft();

        // A read-only folder; the superuser writes there anyway.
        if (geteuid() == 0) QSKIP("running as root: a read-only folder is writable");
        // Read and execute rights stay, so the folder can still be listed and its files opened;
        // only creating, renaming or deleting entries is barred.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const std::optional<IniError> e = saveIniFile(path, AppSettings{});
        // The write right returns before the result is checked, so that the temporary folder can
        // be removed even when a check fails.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
        QVERIFY(e.has_value());
        QCOMPARE(e->number, iniErr::PermissionDenied);
        onlyOldFileLeft();
    }
};

QTEST_GUILESS_MAIN(TestIniLayout)
#include "test_inilayout.moc"
