// Shift-JIS conversion.
#include "platform/core/ShiftJis.h"

#include <QTest>

using namespace q58;

// Qt Test pairs a slot ending in _data with the slot of the same name: the first fills a table,
// the second runs once for each row. The round trip compares both directions with fixed bytes, so
// a matching mistake in encode and decode can't cancel out.
class TestShiftJis : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QStringLiteral("ABC") << QByteArray("ABC");
        // The literal is U+FF5E, the character CP932 gives to 0x8160; other Shift-JIS tables use
        // U+301C there.
        QTest::newRow("wave dash") << QStringLiteral("～") << QByteArray("\x81\x60");
        QTest::newRow("circled one") << QStringLiteral("①") << QByteArray("\x87\x40");
        QTest::newRow("ibm extension") << QStringLiteral("髙") << QByteArray("\xFB\xFC");
        QTest::newRow("half-width kana") << QStringLiteral("ｽｸﾛｰﾙ") << QByteArray("\xBD\xB8\xDB\xB0\xD9");
        // The byte literal is split because a hex escape takes in as many hex digits as follow:
        // "\xCD12" would be one oversized escape.
        QTest::newRow("mixed") << QStringLiteral("次は12")
                               << QByteArray("\x8E\x9F\x82\xCD"
                                             "12");
        // Long enough for the output to outgrow any first guess: a
        // half-width kana byte becomes three bytes of UTF-8.
        QTest::newRow("long half-width kana") << QString(70000, QChar(0xFF7D)) << QByteArray(70000, '\xBD');
        QTest::newRow("long mixed") << QStringLiteral("東A").repeated(30000)
                                    << QByteArray("\x93\x8C"
                                                  "A")
                                           .repeated(30000);
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(sjis::encode(text).value_or("<none>"), bytes);
        QCOMPARE(sjis::decode(bytes), text);
    }

    void unmappable()
    {
        QVERIFY(!sjis::encode(QStringLiteral("a😀b")).has_value());
        // The emoji is two UTF-16 units but gives a single question mark.
        QCOMPARE(sjis::encodeLossy(QStringLiteral("a😀b")), QByteArray("a?b"));
    }

    void brokenBytesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("lone lead at end") << QByteArray("A\x82") << QStringLiteral("A");
        // Only the lead byte 0x82 goes. The 0x01 after it can't be a trail byte, so it is decoded
        // again as a character of its own.
        QTest::newRow("lead with bad trail") << QByteArray("\x82"
                                                           "\x01"
                                                           "B")
                                             << QStringLiteral("\x01"
                                                               "B");
        QTest::newRow("undefined single byte") << QByteArray("\xA0"
                                                             "b")
                                               << QStringLiteral("b");
        // The middle three bytes leave one character: 0xA0 and 0x82 are dropped and 0x01 stays, so
        // 80003 bytes become 80001 characters.
        QTest::newRow("bad bytes among long kana")
            << QByteArray(40000, '\xBD') + QByteArray("\xA0\x82\x01") + QByteArray(40000, '\xBD')
            << QString(40000, QChar(0xFF7D)) + QChar(0x01) + QString(40000, QChar(0xFF7D));
    }
    void brokenBytesAreDropped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(sjis::decode(bytes), text);
    }
};

QTEST_APPLESS_MAIN(TestShiftJis)
#include "test_shiftjis.moc"
