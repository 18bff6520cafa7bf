// The web server over real sockets on 127.0.0.1, driving the fake trip.
#include "FakeTarget.h"
#include "HttpProbe.h"
#include "web/WebServer.h"
#include "web/WebTextFile.h"
#include "web/core/WebEvents.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

using namespace q58;

namespace {

// Lets a POST to the controls through without a token; accessRules() shows the same request
// refused with 403 when neither is sent.
const QList<QByteArray> kControl = {"X-Q58-Control: 1"};

// Black but for an orange block over x 10 to 39 and y 20 to 59, so a shifted or recoloured copy
// would not compare equal. The size is the one the page's canvas must state.
QImage testPicture()
{
    QImage picture(711, 344, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.fillRect(10, 20, 30, 40, QColor(0xff, 0x99, 0x00));
    return picture;
}

} // namespace

// Each test, and each row of a table, gets a new fake trip and a new server. Requests go in
// through probe(), and the outcome is checked in the answer and, for commands, in the fake's own
// state. Tests that need other limits call startWith() again, which replaces the server but keeps
// the fake.
class TestWebServer : public QObject
{
    Q_OBJECT

private:
    // Declared before the server, which works on this same object, so that it is destroyed after
    // it; cleanup() keeps that order by hand.
    std::unique_ptr<FakeTarget> fake;
    // The server fetches this through a callback, so a test changes what is served by painting
    // here. init() does not restore it: one test object runs all the tests, and what one paints is
    // still there in the next. Compare with picture itself, not with testPicture().
    QImage picture = testPicture();
    std::unique_ptr<WebServer> server;
    int port = 0;

    // Port 0 lets the system pick a free port, which is read back after start(). A probe made
    // before this call still points at the old port.
    void startWith(WebLimits limits = {}, QByteArray token = "secret-token")
    {
        WebPolicy policy;
        policy.address.port = 0;
        policy.token = token;
        server.reset();
        server = std::make_unique<WebServer>(
            *fake, [this] { return picture; }, policy, limits);
        // Holds the fault's text, or nothing when the server has started.
        const auto fault = server->start();
        QVERIFY2(!fault, qPrintable(fault.value_or(QString())));
        port = server->port();
        QVERIFY(port > 0);
    }

    // Made anew for each request, since port changes with every startWith().
    HttpProbe probe() const { return HttpProbe(port); }

private Q_SLOTS:
    void init()
    {
        fake = std::make_unique<FakeTarget>();
        startWith();
    }
    void cleanup()
    {
        server.reset();
        fake.reset();
    }

    void readsServeThePanel()
    {
        const HttpAnswer page = probe().request("GET", "/");
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("<canvas id=\"panel\" width=\"711\" height=\"344\">"));
        // value() of a header that did not come is an empty array, so this asserts its absence.
        QCOMPARE(page.headers.value("access-control-allow-origin"), QByteArray());

        const HttpAnswer png = probe().request("GET", "/panel.png");
        QCOMPARE(png.status, 200);
        QCOMPARE(png.headers.value("content-type"), QByteArray("image/png"));
        // QImage counts pictures of different formats as unequal, so the decoded PNG is first
        // brought to the RGB32 of picture.
        QCOMPARE(QImage::fromData(png.body, "PNG").convertToFormat(QImage::Format_RGB32), picture);

        // Puts the fake at the first stop, whose name /obs.txt must then give.
        QCOMPARE(probe().request("POST", "/api/reset?route=12&section=1", kControl).status, 200);
        const HttpAnswer state = probe().request("GET", "/state");
        QCOMPARE(state.status, 200);
        QCOMPARE(state.body, stateLine(fake->state()));
        QCOMPARE(probe().request("GET", "/obs.txt").body, QStringLiteral("停留所1").toUtf8());
    }

    // The status tells the failures apart: 400 for arguments that are missing, unknown, doubled or
    // malformed, 404 for a control that does not exist, 409 for a well-formed command the fake
    // turns down. An empty text means the wording is not checked. The row is where the fake must
    // stand afterwards: the section after a reset, otherwise 0.
    void controlsAnswerWhenCarriedOut_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        const QString none;
        QTest::newRow("forward before a reset")
            << QByteArray("/api/forward") << QByteArray() << 409 << FakeTarget::kNotReset << 0;
        QTest::newRow("reset by query")
            << QByteArray("/api/reset?route=12&section=2") << QByteArray() << 200 << none << 2;
        QTest::newRow("reset by form")
            << QByteArray("/api/reset") << QByteArray("route=12&section=3") << 200 << none << 3;
        QTest::newRow("route without data") << QByteArray("/api/reset?route=99&section=1") << QByteArray()
                                            << 409 << FakeTarget::kNoRoute << 0;
        QTest::newRow("section not a number")
            << QByteArray("/api/reset?route=12&section=x") << QByteArray() << 400 << none << 0;
        QTest::newRow("section missing")
            << QByteArray("/api/reset?route=12") << QByteArray() << 400 << none << 0;
        QTest::newRow("unknown argument")
            << QByteArray("/api/forward?speed=2") << QByteArray() << 400 << none << 0;
        // One state in the query and another in the form: neither wins, the request is refused.
        QTest::newRow("argument twice")
            << QByteArray("/api/backlight?state=on1") << QByteArray("state=on2") << 400 << none << 0;
        QTest::newRow("bad backlight")
            << QByteArray("/api/backlight?state=on3") << QByteArray() << 400 << none << 0;
        QTest::newRow("bad tape") << QByteArray("/api/tape?command=play") << QByteArray() << 400 << none << 0;
        // Unlike play above, next is a known command, so the answer is the fake's own refusal.
        QTest::newRow("tape refused")
            << QByteArray("/api/tape?command=next") << QByteArray() << 409 << FakeTarget::kTapeOff << 0;
        QTest::newRow("unknown control") << QByteArray("/api/explode") << QByteArray() << 404 << none << 0;
    }

    void controlsAnswerWhenCarriedOut()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(int, row);
        const RemoteState before = fake->state();
        // The form content type goes along on every row, also on those whose arguments are all in
        // the query.
        const HttpAnswer answer = probe().request(
            "POST", target, kControl + QList<QByteArray>{"Content-Type: application/x-www-form-urlencoded"},
            body);
        QCOMPARE(answer.status, status);
        // The body must match the fake's state as it stands once the answer is in, so an answer
        // sent before the command took effect would fail here.
        if (status == 200) QCOMPARE(answer.body, stateLine(fake->state()));
        if (!text.isEmpty()) QCOMPARE(QString::fromUtf8(answer.body).trimmed(), text);
        // A refusal must leave the whole state as it was, not just the row.
        if (status != 200) QCOMPARE(fake->state(), before);
        QCOMPARE(fake->state().row, row);
    }

    // Without an argument late-night turns over; with state=on it is set, whatever it was. The
    // three calls go off to on, on to on, on to off. Had the second turned it over too, the check
    // after it would find it off.
    void switchesTurnOverOrTakeAState()
    {
        QCOMPARE(probe().request("POST", "/api/reset?route=12&section=1", kControl).status, 200);
        QCOMPARE(probe().request("POST", "/api/late-night", kControl).status, 200);
        QVERIFY(fake->state().lateNight);
        QCOMPARE(probe().request("POST", "/api/late-night?state=on", kControl).status, 200);
        QVERIFY(fake->state().lateNight);
        QCOMPARE(probe().request("POST", "/api/late-night", kControl).status, 200);
        QVERIFY(!fake->state().lateNight);
        QCOMPARE(probe().request("POST", "/api/backlight?state=on2", kControl).status, 200);
        QCOMPARE(fake->state().backlight, RemoteBacklight::On2);
    }

    // What a page in the user's browser, or a rebound DNS name, could try.
    void accessRules_data()
    {
        // PORT in a header marks where the server's port belongs. QTest calls this function before
        // init(), so the port of the row's own server is not known yet.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QList<QByteArray>>("headers");
        QTest::addColumn<int>("status");
        using H = QList<QByteArray>;
        QTest::newRow("read on loopback") << QByteArray("GET") << QByteArray("/state") << H{} << 200;
        QTest::newRow("localhost by name")
            << QByteArray("GET") << QByteArray("/state") << H{"Host: localhost:PORT"} << 200;
        QTest::newRow("rebound name")
            << QByteArray("GET") << QByteArray("/state") << H{"Host: evil.example:PORT"} << 421;
        // The right address is not enough: the port in Host must match too.
        QTest::newRow("other port") << QByteArray("GET") << QByteArray("/state") << H{"Host: 127.0.0.1:1"}
                                    << 421;
        QTest::newRow("same origin read")
            << QByteArray("GET") << QByteArray("/state") << H{"Origin: http://127.0.0.1:PORT"} << 200;
        QTest::newRow("cross-origin read")
            << QByteArray("GET") << QByteArray("/state") << H{"Origin: http://evil.example"} << 403;
        QTest::newRow("plain post") << QByteArray("POST") << QByteArray("/api/backlight?state=on1") << H{}
                                    << 403;
        // The control header does not make up for a foreign origin. Browsers send null for a page
        // whose origin is opaque, such as a sandboxed frame.
        QTest::newRow("cross-origin post with header")
            << QByteArray("POST") << QByteArray("/api/backlight?state=on1")
            << H{"X-Q58-Control: 1", "Origin: null"} << 403;
        QTest::newRow("post with header")
            << QByteArray("POST") << QByteArray("/api/backlight?state=on1") << H{"X-Q58-Control: 1"} << 200;
        QTest::newRow("post with bearer") << QByteArray("POST") << QByteArray("/api/backlight?state=on1")
                                          << H{"Authorization: Bearer secret-token"} << 200;
        // The token may stand in the query, where it is not counted as an unknown argument; that
        // would give 400.
        QTest::newRow("post with token")
            << QByteArray("POST") << QByteArray("/api/backlight?state=on1&token=secret-token") << H{} << 200;
        // Differs from the right token only in the case of its last letter.
        QTest::newRow("post with bad token") << QByteArray("POST") << QByteArray("/api/backlight?state=on1")
                                             << H{"Authorization: Bearer secret-tokeN"} << 403;
        // Here and in the next row the path exists and only the method is wrong, hence 405 and not
        // 404.
        QTest::newRow("control by GET") << QByteArray("GET") << QByteArray("/api/forward") << H{} << 405;
        QTest::newRow("read by POST")
            << QByteArray("POST") << QByteArray("/state") << H{"X-Q58-Control: 1"} << 405;
        QTest::newRow("no such page") << QByteArray("GET") << QByteArray("/index.html") << H{} << 404;
        // The probe sends the target untouched; a browser would resolve the dots before sending.
        QTest::newRow("path trick") << QByteArray("GET") << QByteArray("/../../etc/passwd") << H{} << 404;
        QTest::newRow("encoded trick")
            << QByteArray("GET") << QByteArray("/%2e%2e/%2e%2e/etc/passwd") << H{} << 404;
    }

    void accessRules()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QList<QByteArray>, headers);
        QFETCH(int, status);
        // Works on this row's fetched copy, so the table keeps its PORT marks.
        for (QByteArray& header : headers)
            header.replace("PORT", QByteArray::number(port));
        const HttpAnswer answer = probe().request(method, target, headers);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.headers.value("access-control-allow-origin"), QByteArray());
        // Off is where a new fake starts, so an on1 that was answered with an error but carried
        // out anyway would show here.
        if (status >= 400) QCOMPARE(fake->state().backlight, RemoteBacklight::Off);
    }

    // A preflight a page would send before a request with the control header.
    void preflightsGetNoCorsAnswer()
    {
        // A browser sends the real request only when the preflight's answer permits it, so an
        // error or a closed connection, without the allow headers, is enough to stop it.
        const HttpAnswer answer =
            probe().request("OPTIONS", "/api/forward",
                            {"Origin: http://evil.example", "Access-Control-Request-Method: POST",
                             "Access-Control-Request-Headers: x-q58-control"});
        QVERIFY(answer.status == 0 || answer.status >= 400);
        QCOMPARE(answer.headers.value("access-control-allow-origin"), QByteArray());
        QCOMPARE(answer.headers.value("access-control-allow-headers"), QByteArray());
        // Nothing may have reached the fake, whatever the answer was.
        QCOMPARE(fake->received.size(), 0);
    }

    // The text file is attached to the fake, not to the server: the controls move the fake, and
    // the file must have followed by the time the answer is in. A reset to section 2 and one step
    // forward give the names of stops 2 and 3.
    void stopNameFileFollowsTheName()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stop.txt"));
        const WebTextFile text(*fake, path);
        const auto read = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
        };
        QVERIFY(text.ok());
        // Before any reset the file is there but empty; a missing one would read as (none).
        QCOMPARE(read(), QByteArray());
        QCOMPARE(probe().request("POST", "/api/reset?route=12&section=2", kControl).status, 200);
        QCOMPARE(QString::fromUtf8(read()), QStringLiteral("停留所2"));
        QCOMPARE(probe().request("POST", "/api/forward", kControl).status, 200);
        QCOMPARE(QString::fromUtf8(read()), QStringLiteral("停留所3"));

        // A path whose folders do not exist shows as ok() being false.
        const WebTextFile nowhere(*fake, dir.filePath(QStringLiteral("no/such/folder/stop.txt")));
        QVERIFY(!nowhere.ok());
    }

    // Asks for the very port the running server holds. The second server must report a fault
    // naming address and port, and the first must go on answering.
    void aTakenPortIsSaidAndServesOn()
    {
        WebPolicy policy;
        policy.address.port = port;
        WebServer second(
            *fake, [this] { return picture; }, policy);
        const auto fault = second.start();
        QVERIFY2(fault, qPrintable(QString::number(second.port())));
        QVERIFY2(fault->contains(QStringLiteral("127.0.0.1:%1").arg(port)), qPrintable(*fault));
        QCOMPARE(probe().request("GET", "/state").status, 200);
    }

    // Sent with raw(), because request() would add the Host whose absence is tested.
    void noHostIsRefused() { QCOMPARE(probe().raw("GET /state HTTP/1.1\r\n\r\n").status, 400); }

    // Both commands run to their answers inside the meanwhile step, on connections of their own,
    // while the event stream stays open.
    void eventsFollowEachFrame()
    {
        const QByteArray got = probe().stream(
            "/events", [](const QByteArray& bytes) { return bytes.count("event: state") >= 3; },
            [this] {
                HttpProbe(port).request("POST", "/api/reset?route=12&section=1", kControl);
                HttpProbe(port).request("POST", "/api/forward", kControl);
            });
        // The stream comes back as raw bytes, so unlike the names in HttpAnswer this match needs
        // the server itself to write lower case.
        QVERIFY(got.contains("content-type: text/event-stream"));
        // The state before, the lamp test, the first stop, the second: one event each.
        const RemoteState now = fake->state();
        // The empty line is what ends an event; without it a browser would not deliver the data.
        QVERIFY2(got.contains("data: " + stateLine(now).trimmed() + "\n\n"), got.constData());
        // Section 1 and one step forward make row 2.
        QCOMPARE(now.row, 2);
    }

    // A frame's data line holds left, top and a PNG in base64. The first frame starts at 0 0; the
    // next must carry only the rectangle that was announced as changed.
    void pageStreamGetsTheWholePictureThenItsChanges()
    {
        const QByteArray got = probe().stream(
            "/events?frames=1", [](const QByteArray& bytes) { return bytes.count("event: frame") >= 2; },
            [this] {
                // The painter is a temporary and has finished by the end of this statement, so the
                // new pixels are in picture before the server is told of them.
                QPainter(&picture).fillRect(100, 5, 8, 9, Qt::white);
                server->pictureChanged(QRect(100, 5, 8, 9));
            });
        QVERIFY(got.contains("event: frame\ndata: 0 0 "));
        const qsizetype at = got.indexOf("event: frame\ndata: 100 5 ");
        QVERIFY(at > 0);
        // The base64 text runs from just after the two coordinates to the end of the line.
        const qsizetype start = at + qsizetype(strlen("event: frame\ndata: 100 5 "));
        const QByteArray base64 = got.mid(start, got.indexOf('\n', start) - start);
        QCOMPARE(
            QImage::fromData(QByteArray::fromBase64(base64), "PNG").convertToFormat(QImage::Format_RGB32),
            picture.copy(100, 5, 8, 9));
    }

    // A refusal status or a closed connection will do for either request. The fake must have
    // received nothing, and the last read shows that the server still serves others.
    void oversizedRequestsAreRefused()
    {
        const HttpAnswer header = probe().request("GET", "/state", {"X-Padding: " + QByteArray(8000, 'a')});
        QVERIFY(header.status == 0 || header.status == 431 || header.status == 400);
        const HttpAnswer body = probe().request("POST", "/api/forward", kControl, QByteArray(5000, 'a'));
        QVERIFY(body.status == 413 || body.status == 0);
        QCOMPARE(fake->received.size(), 0);
        QCOMPARE(probe().request("GET", "/state").status, 200);
    }

    // Twenty sockets connect and send nothing to a server that takes eight and closes idle ones
    // after a second, so twelve are past the cap.
    void connectionsAreCappedAndIdleOnesClosed()
    {
        WebLimits limits;
        limits.connections = 8;
        limits.idleSeconds = 1;
        startWith(limits);
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 20; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        }
        // Those past the cap are closed at once, the others when they have
        // said nothing for a while.
        const auto open = [&] {
            // A socket still connecting counts as open, so that it is not taken for one the server
            // has closed.
            return std::count_if(idle.begin(), idle.end(), [](const auto& s) {
                return s->state() == QAbstractSocket::ConnectedState ||
                       s->state() == QAbstractSocket::ConnectingState;
            });
        };
        QVERIFY(QTest::qWaitFor([&] { return server->openConnections() <= limits.connections; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return open() == 0; }, 10000));
        // The closed connections must have given back their places, or this one would be past the
        // cap.
        QCOMPARE(probe().request("GET", "/state").status, 200);
    }

    void aClientThatDoesNotReadIsLetGo()
    {
        WebLimits limits;
        // 65536 bytes. A whole picture has 711 * 344 = 244584 pixels, at three bytes each 733752
        // bytes before compression, over eleven times as much.
        limits.eventBytes = 64 << 10;
        startWith(limits);
        QTcpSocket slow;
        // Qt would otherwise take in all that arrives while the event loop runs, even though the
        // test never reads. With room for one byte the rest stays in the system's socket buffers
        // and backs up towards the server.
        slow.setReadBufferSize(1);
        slow.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        QVERIFY(slow.waitForConnected(5000));
        slow.write("GET /events?frames=1 HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                   "\r\n\r\n");
        QTest::qWait(50);
        // Changes that do not compress, more than the socket buffers hold.
        QImage noise(711, 344, QImage::Format_RGB32);
        for (int round = 0; round < 200 && server->openConnections() > 1; ++round) {
            for (int y = 0; y < noise.height(); ++y)
                for (int x = 0; x < noise.width(); ++x)
                    noise.setPixel(x, y, uint(qrand32(x, y, round)));
            // Set before the announcement, since the server's callback hands out picture.
            picture = noise;
            server->pictureChanged(picture.rect());
            QTest::qWait(20);
        }
        QVERIFY(QTest::qWaitFor([&] { return server->openConnections() <= 1; }, 5000));
    }

private:
    // Noise worked out from the pixel's place and the round, with no generator state kept between
    // calls. The three products are combined and then stirred by shifts, so that neighbouring
    // pixels do not form a pattern PNG could pack well.
    static quint32 qrand32(int x, int y, int round)
    {
        quint32 v = quint32(x * 73856093) ^ quint32(y * 19349663) ^ quint32(round * 83492791);
        v ^= v << 13;
        v ^= v >> 17;
        return v ^ (v << 5);
    }
};

// A QCoreApplication is enough: the sockets need its event loop, while QImage and a QPainter on it
// need no window system as long as no text is drawn.
QTEST_GUILESS_MAIN(TestWebServer)
#include "test_webserver.moc"
