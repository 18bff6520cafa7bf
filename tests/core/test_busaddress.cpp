// The sockets a bus address names, in order, and what is left to Qt.
#include "remote/core/BusAddress.h"

#include <QTest>

using namespace q58;

// The list type itself is declared here because it is the column type that addColumn and QFETCH
// use.
Q_DECLARE_METATYPE(QList<BusSocket>)

class TestBusAddress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sockets_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QList<BusSocket>>("sockets");
        QTest::addColumn<bool>("others");

        // The flag tells an abstract socket name (true) from a path in the file system (false).
        const BusSocket runUser{"/run/user/1000/bus", false};
        QTest::newRow("path") << "unix:path=/run/user/1000/bus" << QList<BusSocket>{runUser} << false;
        QTest::newRow("path and guid")
            << "unix:path=/run/user/1000/bus,guid=0123abcd" << QList<BusSocket>{runUser} << false;
        // Keys may come in either order, and the guid does not affect the socket found.
        QTest::newRow("guid first") << "unix:guid=0123abcd,path=/run/user/1000/bus"
                                    << QList<BusSocket>{runUser} << false;
        QTest::newRow("abstract") << "unix:abstract=/tmp/dbus-XyZ,guid=1"
                                  << QList<BusSocket>{{"/tmp/dbus-XyZ", true}} << false;
        // The entry is split at its commas before escapes are decoded: %20 becomes a space and %2c
        // a comma that stays in the path.
        QTest::newRow("escaped") << "unix:path=/tmp/a%20b%2cc" << QList<BusSocket>{{"/tmp/a b,c", false}}
                                 << false;
        QTest::newRow("two entries") << "unix:path=/a;unix:abstract=b"
                                     << QList<BusSocket>{{"/a", false}, {"b", true}} << false;
        QTest::newRow("tcp") << "tcp:host=localhost,port=1234" << QList<BusSocket>{} << true;
        // An entry that yields no socket sets others but does not stop the search, so the socket
        // after it is still found.
        QTest::newRow("tcp then unix")
            << "tcp:host=h,port=1;unix:path=/a" << QList<BusSocket>{{"/a", false}} << true;
        QTest::newRow("disabled") << "disabled:" << QList<BusSocket>{} << true;
        QTest::newRow("listening dir only") << "unix:dir=/tmp" << QList<BusSocket>{} << true;
        // An escape needs two hex digits. A broken one drops the whole entry, so no shortened path
        // is returned.
        QTest::newRow("broken escape") << "unix:path=/tmp/%4" << QList<BusSocket>{} << true;
        QTest::newRow("bad hex") << "unix:path=/tmp/%zz" << QList<BusSocket>{} << true;
        QTest::newRow("empty path") << "unix:path=" << QList<BusSocket>{} << true;
        // Naming both kinds in one entry is contradictory; neither is picked.
        QTest::newRow("path and abstract") << "unix:path=/a,abstract=b" << QList<BusSocket>{} << true;
        QTest::newRow("no transport") << "path=/a" << QList<BusSocket>{} << true;
        // With no entry at all there is nothing to leave over, so others stays false. Empty pieces
        // between separators count the same way.
        QTest::newRow("empty") << "" << QList<BusSocket>{} << false;
        QTest::newRow("only separators") << ";;" << QList<BusSocket>{} << false;
    }
    void sockets()
    {
        QFETCH(QString, address);
        QFETCH(QList<BusSocket>, sockets);
        QFETCH(bool, others);
        const BusSockets found = busSockets(address);
        // List comparison includes order, so sockets must come out as the address lists them.
        QCOMPARE(found.sockets, sockets);
        QCOMPARE(found.others, others);
    }
};

QTEST_GUILESS_MAIN(TestBusAddress)
#include "test_busaddress.moc"
