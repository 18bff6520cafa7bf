// Following's radius as Q58.ini keeps it: taken when it is metres in range,
// else the default with the reason, and absent without one.
#include "settings/FollowChoiceStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

// Every row of radius_data runs radius() against a new temporary directory, so no row sees
// another's ini file. The loaded choice must match the row in both its value and the presence of a
// fault text.
class TestFollowChoice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void radius_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<double>("radius");
        QTest::addColumn<bool>("fault");
        // Empty bytes make radius() skip the write, so this row tests a missing file, not an empty
        // one.
        QTest::newRow("no file") << QByteArray() << 30.0 << false;
        QTest::newRow("other groups only") << QByteArray("[Web]\nEnabled=true\n") << 30.0 << false;
        QTest::newRow("stored") << QByteArray("[Follow]\nRadius=45.5\n") << 45.5 << false;
        QTest::newRow("spaces around") << QByteArray("[Follow]\nRadius= 40 \n") << 40.0 << false;
        QTest::newRow("zero") << QByteArray("[Follow]\nRadius=0\n") << 30.0 << true;
        QTest::newRow("too large") << QByteArray("[Follow]\nRadius=10001\n") << 30.0 << true;
        QTest::newRow("words") << QByteArray("[Follow]\nRadius=wide\n") << 30.0 << true;
        QTest::newRow("a list") << QByteArray("[Follow]\nRadius=30,40\n") << 30.0 << true;
    }
    void radius()
    {
        QFETCH(QByteArray, file);
        QFETCH(double, radius);
        QFETCH(bool, fault);
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Q58.ini"));
        if (!file.isEmpty()) {
            // f closes at the end of this block, which flushes the bytes before loadFollowChoice
            // reads the path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(file), file.size());
        }
        const FollowChoice choice = loadFollowChoice(path);
        QCOMPARE(choice.radiusM, radius);
        QCOMPARE(!choice.fault.isEmpty(), fault);
        if (fault) QVERIFY(choice.fault.contains(QStringLiteral("Follow/Radius")));
    }
};

// No widget is used here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestFollowChoice)
#include "test_followchoice.moc"
