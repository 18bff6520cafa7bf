// The platform seams: message boxes answered by a test, waits, paths.
#include "FakeModal.h"
#include "FakeWaits.h"
#include "platform/AppPaths.h"
#include "platform/SupportLibrary.h"

#include <QTemporaryDir>
#include <QTest>

using namespace q58;

// Qt Test runs the private slots one by one. A slot ending in _data fills the table for the slot
// it is named after, so joinFolder runs once for each of its four rows.
class TestPlatform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void messageSeamAnswers()
    {
        test::FakeModal fake;
        // One scripted answer serves three boxes: the first call takes the Yes, the later two find
        // none left.
        fake.messageAnswers.push_back(MsgResult::Yes);
        const MsgResult r = messageBox(QStringLiteral("カルノアを終了しますか？"), MsgButtons::YesNo,
                                       MsgIcon::Question, QStringLiteral("カルノアの終了確認"));
        QCOMPARE(r, MsgResult::Yes);
        QCOMPARE(fake.messages.size(), 1);
        QCOMPARE(fake.messages[0].icon, MsgIcon::Question);
        QCOMPARE(fake.messages[0].title, QStringLiteral("カルノアの終了確認"));
        // Unanswered boxes default to the safe answer and are still recorded.
        QCOMPARE(messageBox(QStringLiteral("x"), MsgButtons::YesNo), MsgResult::No);
        QCOMPARE(messageBox(QStringLiteral("y")), MsgResult::Ok);
        // Messages are kept in call order, so index 2 is the box with text y. It was given no
        // title and must carry the application's.
        QCOMPARE(fake.messages[2].title, kAppTitle);
    }

    void waitsAreInjectable()
    {
        test::FakeWaits fake(false);
        blockingSleepMs(3000);
        yieldToEventLoop();
        QCOMPARE(fake.sleeps, QList<int>{3000});
        QCOMPARE(fake.yields, 1);
    }

    void joinFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << QStringLiteral("/data") << QStringLiteral("/data/12.hy3");
        QTest::newRow("slash") << QStringLiteral("/data/") << QStringLiteral("/data/12.hy3");
        QTest::newRow("backslash") << QStringLiteral("/data\\") << QStringLiteral("/data/12.hy3");
        QTest::newRow("empty") << QString() << QStringLiteral("12.hy3");
    }
    void joinFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        // The q58:: prefix is needed because the slot of the same name hides the free function
        // inside this class.
        QCOMPARE(q58::joinFolder(folder, QStringLiteral("12.hy3")), path);
    }

    void findNoCase()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("12TP.CSV")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(q58::findNoCase(dir.path(), QStringLiteral("12tp.csv")),
                 dir.filePath(QStringLiteral("12TP.CSV")));
        // A file that is not there still yields a full path, in the spelling that was asked for,
        // not an empty string.
        QCOMPARE(q58::findNoCase(dir.path(), QStringLiteral("13tp.csv")),
                 dir.filePath(QStringLiteral("13tp.csv")));
    }

    void filterList()
    {
        // The length is given because the literal holds zero bytes, and a plain conversion would
        // stop at the first one: 13 + 6 + 13 + 6 bytes for the four strings with their
        // terminators, plus the closing zero, make 39.
        const QByteArray filter("Wave (*.wav)\0*.wav\0MIDI (*.mid)\0*.mid\0\0", 39);
        const QList<FileFilter> f = parseFilterList(filter);
        QCOMPARE(f.size(), 2);
        QCOMPARE(f[1].description, QStringLiteral("MIDI (*.mid)"));
        QCOMPARE(f[1].pattern, QStringLiteral("*.mid"));
    }
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
