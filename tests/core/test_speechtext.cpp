// What speech makes of an announcement's text before any voice hears it:
// the operator's reading table (its file, bad lines, longest match first),
// the Japanese and English runs, and the two voices' sound joined as one.
#include "platform/core/ShiftJis.h"
#include "sound/core/ReadingTable.h"
#include "sound/core/SpeechRuns.h"
#include "sound/core/WaveJoin.h"
#include "sound/core/WaveLayout.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace q58;

namespace {

// A 16-bit mono PCM file of count samples of value at rate.
QByteArray monoPcm(int rate, int count, qint16 value)
{
    // The format chunk is built by hand to match the fields set beside it: tag at 0, channels at
    // 2, rate at 4, bytes per second at 8, block size at 12, bits per sample at 14. At 48000 Hz
    // the bytes per second are 96000. A change to the sample size has to be made in blockBytes, in
    // the format bytes and in the data length below.
    WaveLayout l;
    l.encoding = 1;
    l.channels = 1;
    l.rate = rate;
    l.blockBytes = 2;
    l.framesPerBlock = 1;
    l.format.resize(16);
    qToLittleEndian<quint16>(1, l.format.data());
    qToLittleEndian<quint16>(1, l.format.data() + 2);
    qToLittleEndian<quint32>(quint32(rate), l.format.data() + 4);
    qToLittleEndian<quint32>(quint32(rate * 2), l.format.data() + 8);
    qToLittleEndian<quint16>(2, l.format.data() + 12);
    qToLittleEndian<quint16>(16, l.format.data() + 14);
    // The header is given the data length before any sample exists, so the loop must append
    // exactly count * 2 bytes. The cast comes first to do the product in 64 bits.
    QByteArray w = waveHeader(l, qint64(count) * 2);
    for (int i = 0; i < count; ++i) {
        char b[2];
        qToLittleEndian<qint16>(value, b);
        w.append(b, 2);
    }
    return w;
}

// Flattens the runs to one string such as "ja:次は|en:Next", so a wrong split, language or text
// shows in a single comparison. No runs at all give an empty string.
QString runsText(const std::vector<SpeechRun>& runs)
{
    QStringList out;
    for (const SpeechRun& r : runs)
        out << languageTag(r.language) + QLatin1Char(':') + r.text;
    return out.join(QLatin1Char('|'));
}

} // namespace

// The cases follow a text on its way to the voices: the reading table is parsed and applied, the
// text is cut into language runs, and the sound of the parts is joined. The stages are tested
// apart, with no voice needed.
class TestSpeechText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readingTableFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QStringList>("warnings");

        // 母恋 stands here twice, once as the start of 母恋駅前 and once alone, so a single text shows
        // both the long and the short match.
        const QString text = QStringLiteral("次は、母恋駅前です。母恋へ。");
        // The shorter entry comes first in the file. Matching in file order would give ボコイ駅前
        // instead of ボコイエキマエ. The readings are in hiragana and come out in katakana.
        QTest::newRow("Shift-JIS, longest first, CR LF")
            << *sjis::encode(QStringLiteral("母恋,ぼこい\r\n母恋駅前,ぼこいえきまえ\r\n")) << text
            << QStringLiteral("次は、ボコイエキマエです。ボコイへ。") << QStringList();
        // The BOM selects UTF-8; without one the bytes are taken as Shift-JIS, as in the row
        // above. Comment lines, blank lines and spaces around the comma raise no warning.
        QTest::newRow("UTF-8 with a BOM, spaces, comments and blank lines")
            << QByteArray("\xEF\xBB\xBF# 表記,よみ\n\n ") + QStringLiteral("母恋 , ぼこい \n").toUtf8()
            << text << QStringLiteral("次は、ボコイ駅前です。ボコイへ。") << QStringList();
        QTest::newRow("bad lines skipped, the good ones kept")
            << *sjis::encode(QStringLiteral("母恋\n母恋,ぼこい,x\n,よみ\n母恋,ぼこい\n母恋,ははこい\n")) +
                   QByteArray("\x82\n") + *sjis::encode(QStringLiteral("駅前,えきまえ"))
            << text << QStringLiteral("次は、ボコイエキマエです。ボコイへ。")
            << QStringList{"line 1: not 表記,よみ; skipped", "line 2: not 表記,よみ; skipped",
                           "line 3: an empty 表記 or よみ; skipped",
                           "line 5: \"母恋\" is given a reading already; skipped",
                           "line 6: not Shift-JIS; skipped"};
        QTest::newRow("UTF-8 that is not")
            << QByteArray("\xEF\xBB\xBF\xE6\xAF\n") + QStringLiteral("母恋,ぼこい").toUtf8() << text
            << QStringLiteral("次は、ボコイ駅前です。ボコイへ。")
            << QStringList{"line 1: not UTF-8; skipped"};
        // One byte past the limit rejects the whole file, leaving an empty table that returns the
        // text unchanged.
        QTest::newRow("too large: not used")
            << QByteArray(kMaxReadingTableBytes + 1, 'a') << text << text
            << QStringList{QStringLiteral("larger than %1 bytes; not used").arg(kMaxReadingTableBytes)};
        QTest::newRow("too many lines: not used")
            << QByteArray(kMaxReadingTableLines + 1, '\n') << text << text
            << QStringList{QStringLiteral("more than %1 lines; not used").arg(kMaxReadingTableLines)};
    }
    void readingTableFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, spoken);
        QFETCH(QStringList, warnings);
        const ReadingTableRead r = parseReadingTable(bytes);
        QCOMPARE(r.warnings, warnings);
        QCOMPARE(r.table.apply(text), spoken);
    }

    void readingTableFromDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(kReadingTableFile));
        // A missing file changes nothing and warns of nothing.
        const ReadingTableRead none = readReadingTable(path);
        QVERIFY(none.table.isEmpty());
        QVERIFY(none.warnings.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(*sjis::encode(QStringLiteral("御崎駅前,みさきえきまえ\r\n")));
        // Closing flushes the buffered bytes to disk; otherwise the second read could find an
        // empty file.
        f.close();
        const ReadingTableRead r = readReadingTable(path);
        QCOMPARE(r.table.size(), 1);
        QCOMPARE(r.table.apply(QStringLiteral("御崎駅前")), QStringLiteral("ミサキエキマエ"));
    }

    void runs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("runs");
        // The blank between the two sentences belongs to neither run.
        QTest::newRow("Japanese, then English") << QStringLiteral("次は、本町です。 Next, Hon-cho.")
                                                << QStringLiteral("ja:次は、本町です。|en:Next, Hon-cho.");
        QTest::newRow("English alone")
            << QStringLiteral("Next, City Hall.") << QStringLiteral("en:Next, City Hall.");
        QTest::newRow("acronyms and numbers stay Japanese")
            << QStringLiteral("次は、JR駅前です。NHK前、3番のりば。")
            << QStringLiteral("ja:次は、JR駅前です。NHK前、3番のりば。");
        // JR appears in both runs: its surroundings decide the language, not the letters
        // themselves.
        QTest::newRow("an acronym inside English stays English")
            << QStringLiteral("次は、JR駅前です。 Next, JR Station.")
            << QStringLiteral("ja:次は、JR駅前です。|en:Next, JR Station.");
        QTest::newRow("full-width letters are Japanese")
            << QStringLiteral("ＪＲｅｋｉ前") << QStringLiteral("ja:ＪＲｅｋｉ前");
        QTest::newRow("macrons, digits and back to Japanese")
            << QStringLiteral("Next, Hondōri 1-chōme. 次は")
            << QStringLiteral("en:Next, Hondōri 1-chōme.|ja:次は");
        QTest::newRow("spaces only") << QStringLiteral("  ") << QString();
    }
    void runs()
    {
        QFETCH(QString, text);
        QFETCH(QString, runs);
        QCOMPARE(runsText(speechRuns(text)), runs);
    }

    void wavesJoinAtTheHighestRate()
    {
        // Both parts last 0.1 s, 4800 frames at 48000 Hz and 1600 at 16000 Hz, so the second has
        // to grow threefold. The opposite signs tell them apart in the result.
        const QByteArray joined =
            joinMonoWaves({monoPcm(48000, 4800, 1000), monoPcm(16000, 1600, -1000)}, 250);
        // QBuffer needs a pointer to a byte array it could modify, and joined is const.
        QByteArray copy = joined;
        QBuffer in(&copy);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const WaveRead read = readWaveLayout(in);
        // Stops the test before the optional layout is dereferenced below.
        QVERIFY(read.layout);
        QCOMPARE(read.layout->rate, 48000);
        QCOMPARE(read.layout->channels, 1);
        // 0.1 s, a 0.25 s pause, 0.1 s.
        QCOMPARE(read.layout->frames(), qint64(4800 + 12000 + 4800));
        // A frame is one 16-bit sample, hence two bytes, counted from the data offset that the
        // reader found.
        const auto at = [&](qint64 frame) {
            return qFromLittleEndian<qint16>(joined.constData() + read.layout->dataOffset + 2 * frame);
        };
        // The samples are taken well inside each stretch, at frames 100, 10800 and 16900, away
        // from the joints.
        QCOMPARE(at(100), qint16(1000));
        QCOMPARE(at(4800 + 6000), qint16(0));
        QCOMPARE(at(4800 + 12000 + 100), qint16(-1000));

        // Nothing, or a part that is not 16-bit mono PCM, joins to nothing.
        QVERIFY(joinMonoWaves({}).isEmpty());
        QVERIFY(joinMonoWaves({monoPcm(16000, 10, 1), QByteArray("RIFF....WAVEjunk")}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSpeechText)
#include "test_speechtext.moc"
