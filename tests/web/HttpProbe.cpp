#include "HttpProbe.h"

#include <QDeadlineTimer>
#include <QTest>

namespace q58 {
namespace {

constexpr int kWaitMs = 5000;

// Returns false with bodyAt at -1 until the blank line that ends the head has come. Of a repeated
// header the last value stays. trimmed() also takes off the CR left by splitting at LF.
bool parseHead(const QByteArray& bytes, HttpAnswer& answer, qsizetype& bodyAt)
{
    bodyAt = bytes.indexOf("\r\n\r\n");
    if (bodyAt < 0) return false;
    const QList<QByteArray> lines = bytes.left(bodyAt).split('\n');
    const QList<QByteArray> status = lines.value(0).split(' ');
    answer.status = status.value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            answer.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
    }
    bodyAt += 4;
    return true;
}

} // namespace

HttpAnswer readAnswer(QTcpSocket& socket, int timeoutMs)
{
    HttpAnswer answer;
    QByteArray bytes;
    qsizetype bodyAt = -1;
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        bytes += socket.readAll();
        if (bodyAt < 0 && !parseHead(bytes, answer, bodyAt)) bodyAt = -1;
        if (bodyAt >= 0) {
            // Without a Content-Length this is -1, and reading goes on until the peer closes or
            // the time is up.
            const qsizetype length = answer.headers.value("content-length", "-1").toLongLong();
            if (length >= 0 && bytes.size() - bodyAt >= length) {
                answer.body = bytes.mid(bodyAt, length);
                return answer;
            }
        }
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0) break;
        socket.waitForReadyRead(50);
        QCoreApplication::processEvents();
    }
    // A complete head keeps its status and whatever part of the body came; only a missing head
    // gives 0.
    if (bodyAt >= 0)
        answer.body = bytes.mid(bodyAt);
    else
        answer.status = 0;
    return answer;
}

HttpAnswer HttpProbe::request(const QByteArray& method, const QByteArray& target,
                              const QList<QByteArray>& headers, const QByteArray& body)
{
    QByteArray bytes = method + ' ' + target + " HTTP/1.1\r\n";
    const bool hostGiven = std::any_of(headers.begin(), headers.end(),
                                       [](const QByteArray& h) { return h.toLower().startsWith("host:"); });
    if (!hostGiven) bytes += "Host: 127.0.0.1:" + QByteArray::number(m_port) + "\r\n";
    for (const QByteArray& header : headers)
        if (!header.isEmpty()) bytes += header + "\r\n";
    // A POST states its length even when it is empty, as Content-Length: 0.
    if (!body.isEmpty() || method == "POST")
        bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    bytes += "\r\n" + body;
    return raw(bytes);
}

HttpAnswer HttpProbe::raw(const QByteArray& bytes)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, kWaitMs))
        return {};
    socket.write(bytes);
    return readAnswer(socket);
}

QByteArray HttpProbe::stream(const QByteArray& target, const std::function<bool(const QByteArray&)>& enough,
                             const std::function<void()>& meanwhile)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, kWaitMs))
        return {};
    socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_port) + "\r\n\r\n");
    QByteArray got;
    // Keeps meanwhile to one call, made once the answer's head is in, so the stream is open before
    // anything is changed.
    bool started = false;
    (void)QTest::qWaitFor(
        [&] {
            got += socket.readAll();
            if (!started && got.contains("\r\n\r\n") && meanwhile) {
                started = true;
                meanwhile();
            }
            return enough(got);
        },
        kWaitMs);
    return got;
}

} // namespace q58
