#pragma once
// A bare HTTP client for the web server's tests: sends exactly the bytes
// it is given (headers a real client would never send included) to
// 127.0.0.1 and reads the answer, waiting at most a few seconds.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpSocket>
#include <functional>

namespace q58 {

struct HttpAnswer
{
    int status = 0;                        // 0: the connection closed without an answer
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

class HttpProbe
{
public:
    explicit HttpProbe(int port) : m_port(port) {}

    // A request line and headers; Host is added unless given.
    HttpAnswer request(const QByteArray& method, const QByteArray& target,
                       const QList<QByteArray>& headers = {}, const QByteArray& body = {});
    // The raw bytes, sent as they are.
    HttpAnswer raw(const QByteArray& bytes);

    // GET a stream and read from it until check says enough, or time runs out.
    QByteArray stream(const QByteArray& target, const std::function<bool(const QByteArray&)>& enough,
                      const std::function<void()>& meanwhile = {});

private:
    int m_port;
};

// Reads one answer whole from an open socket.
HttpAnswer readAnswer(QTcpSocket& socket, int timeoutMs = 5000);

} // namespace q58
