// The web server's rules without a server: where it listens, and who may
// ask it what, beyond loopback too.
#include "web/core/WebAccess.h"
#include "web/core/WebAddress.h"
#include "web/core/WebEvents.h"

#include <QTest>

using namespace q58;

// Checks the web server's address parsing, its access decision and the text of its event stream,
// without opening a socket. An address text is parsed into host and port or an error; the access
// tests put a parsed address and a token into a policy, and accessFault then judges a request head
// and returns either nothing or a fault with an HTTP status. The last two tests look at generated
// tokens and at how state and picture data are written for the stream. The address and access
// tests run once per row of the table in their _data slot.
class TestWebRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host"); // empty: refused
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("loopback");
        QTest::newRow("port alone") << "8080"
                                    << "127.0.0.1" << 8080 << true;
        QTest::newRow("v4") << "192.168.1.5:80"
                            << "192.168.1.5" << 80 << false;
        QTest::newRow("every address") << "0.0.0.0:8080"
                                       << "0.0.0.0" << 8080 << false;
        // localhost is the one name taken. It stays a name in the result and still counts as
        // loopback.
        QTest::newRow("localhost") << "localhost:9"
                                   << "localhost" << 9 << true;
        QTest::newRow("v6 loopback") << "[::1]:8080"
                                     << "::1" << 8080 << true;
        // The address is brought to its shortest form, so 0:0::1 compares equal to ::1 and is
        // recognised as loopback. The brackets are not part of the host.
        QTest::newRow("v6 written long") << "[0:0::1]:8080"
                                         << "::1" << 8080 << true;
        // Without brackets the last colon could belong to the address or to the port, so the text
        // is refused.
        QTest::newRow("v6 without brackets") << "::1:8080"
                                             << "" << 0 << false;
        QTest::newRow("a name") << "example.org:80"
                                << "" << 0 << false;
        QTest::newRow("port 0") << "0"
                                << "" << 0 << false;
        // 65535 is the largest port; one more is refused instead of wrapping round to 0.
        QTest::newRow("port too large") << "65536"
                                        << "" << 0 << false;
        // The digits alone would make a valid port, but a sign in front is refused.
        QTest::newRow("signed port") << "+80"
                                     << "" << 0 << false;
        QTest::newRow("empty host") << ":80"
                                    << "" << 0 << false;
        QTest::newRow("nothing") << ""
                                 << "" << 0 << false;
    }

    void addresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, loopback);
        const auto parsed = parseWebAddress(text);
        // An empty host in the table stands for refusal, and the port and loopback columns of such
        // a row are not looked at.
        if (host.isEmpty()) {
            QVERIFY(std::holds_alternative<WebAddressError>(parsed));
            return;
        }
        // std::get throws when the variant holds the error, so an address refused by mistake
        // cannot pass here.
        const WebAddress& address = std::get<WebAddress>(parsed);
        QCOMPARE(address.host, host);
        QCOMPARE(address.port, port);
        QCOMPARE(isLoopback(address), loopback);
    }

    void access_data()
    {
        QTest::addColumn<QString>("listen");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("queryToken");
        QTest::addColumn<bool>("controlHeader");
        QTest::addColumn<int>("status"); // 0: let through
        const QByteArray none;
        QTest::newRow("lan read without token")
            << "192.168.1.5:80" << QByteArray("GET") << QByteArray("192.168.1.5:80") << none << none << false
            << 401;
        QTest::newRow("lan read with bearer")
            << "192.168.1.5:80" << QByteArray("GET") << QByteArray("192.168.1.5:80")
            << QByteArray("Bearer T0KEN") << none << false << 0;
        QTest::newRow("lan read with query token")
            << "192.168.1.5:80" << QByteArray("GET") << QByteArray("192.168.1.5:80") << none
            << QByteArray("T0KEN") << false << 0;
        // The control header does not replace the token when the server listens beyond loopback,
        // so the answer is 401.
        QTest::newRow("lan control header is not enough")
            << "192.168.1.5:80" << QByteArray("POST") << QByteArray("192.168.1.5:80") << none << none << true
            << 401;
        // The token is right, yet the answer is 421: the Host header must match the listening
        // address, and a valid token does not make up for that.
        QTest::newRow("lan other host") << "192.168.1.5:80" << QByteArray("GET") << QByteArray("evil:80")
                                        << QByteArray("Bearer T0KEN") << none << false << 421;
        QTest::newRow("every address, any name")
            << "0.0.0.0:80" << QByteArray("GET") << QByteArray("pc.lan:80") << QByteArray("Bearer T0KEN")
            << none << false << 0;
        QTest::newRow("every address, no token")
            << "0.0.0.0:80" << QByteArray("GET") << QByteArray("pc.lan:80") << none << none << false << 401;
        // Differs from T0KEN in the last letter only, so the comparison has to reach the end. The
        // next row leaves that letter out and must fail too, so a matching start is not enough.
        QTest::newRow("wrong token") << "0.0.0.0:80" << QByteArray("GET") << QByteArray("pc.lan:80")
                                     << QByteArray("Bearer T0KEM") << none << false << 401;
        QTest::newRow("token prefix") << "0.0.0.0:80" << QByteArray("GET") << QByteArray("pc.lan:80") << none
                                      << QByteArray("T0KE") << false << 401;
        // On loopback a read needs no token although the policy holds one, and the host name is
        // compared without regard to case.
        QTest::newRow("loopback host in capitals")
            << "8080" << QByteArray("GET") << QByteArray("LOCALHOST:8080") << none << none << false << 0;
        // The control header is present and the host matches, so the method is the only reason
        // left for refusal: 405.
        QTest::newRow("loopback other method")
            << "8080" << QByteArray("PUT") << QByteArray("127.0.0.1:8080") << none << none << true << 405;
    }

    void access()
    {
        QFETCH(QString, listen);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, host);
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, queryToken);
        QFETCH(bool, controlHeader);
        QFETCH(int, status);
        const WebPolicy policy{std::get<WebAddress>(parseWebAddress(listen)), "T0KEN"};
        WebRequestHead head;
        head.method = method;
        head.host = host;
        head.authorization = authorization;
        head.queryToken = queryToken;
        head.controlHeader = controlHeader;
        const auto fault = accessFault(policy, head);
        // No fault counts as 0, a number no HTTP status uses, so one column covers both outcomes.
        QCOMPARE(fault ? fault->status : 0, status);
    }

    void generatedTokensDiffer()
    {
        const QByteArray first = generatedToken();
        QCOMPARE(first.size(), 32);
        QVERIFY(first != generatedToken());
    }

    void eventsAreOneLineOfData()
    {
        RemoteState state;
        state.stopName = QStringLiteral("市役所前");
        const QByteArray line = stateLine(state);
        // In an event stream a newline ends the data field, so the JSON must hold none within it;
        // the single one allowed closes the line.
        QVERIFY(line.endsWith("}\n") && line.count('\n') == 1);
        // The line's own newline is trimmed off first, and the two added here end the field and
        // then the event. Leaving it in would add a further blank line.
        QCOMPARE(serverEvent("state", line), "event: state\ndata: " + line.trimmed() + "\n\n");
        // Position first, then the bytes in Base64, where "ab" is YWI=. That keeps binary data
        // free of newlines, so it fits on one data line.
        QCOMPARE(frameData(QPoint(3, 4), "ab"), QByteArray("3 4 YWI="));
    }
};

QTEST_GUILESS_MAIN(TestWebRules)
#include "test_webrules.moc"
