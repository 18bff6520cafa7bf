#pragma once
// The emulator on the web: the live page, the panel's picture, the state,
// its events and the control requests, served by libwebsockets on a libuv
// loop that the Qt main thread's event loop runs (its one descriptor is
// watched there), so every request is answered on that thread and touches
// the target directly.
#include "remote/RemoteTarget.h"
#include "web/core/WebAccess.h"
#include "web/core/WebRoutes.h"

#include <QImage>
#include <QObject>
#include <QRegion>
#include <QSocketNotifier>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>

struct lws;
struct lws_context;

namespace q58 {

struct WebLimits
{
    int connections = 256;          // open at once; more are closed as they come
    int headerBytes = 4096;         // the request line and headers together
    int bodyBytes = 1024;           // a control request's form
    int idleSeconds = 5;            // a request that does not come in whole
    int queuedCommands = 32;        // control requests waiting their turn
    qsizetype eventBytes = 4 << 20; // unsent events of one client before it is dropped
    int frameMs = 15;               // picture changes gathered into one frame event
};

class WebServer final : public QObject
{
    Q_OBJECT
public:
    // picture: the fare panel's 1x image as it is now.
    WebServer(RemoteTarget& target, std::function<QImage()> picture, WebPolicy policy, WebLimits limits = {});
    ~WebServer() override;

    // Listens; the reason when it cannot (the port taken, no such address).
    std::optional<QString> start();
    // The port it listens on (the one chosen when 0 was asked for).
    int port() const;
    int openConnections() const { return m_open; }

    // Where the 1x picture changed since it was last sent.
    void pictureChanged(const QRect& area);

    // lws's callback for this server's connections.
    static int dispatch(lws* wsi, int reason, void* in, size_t len);

private:
    struct Connection;
    struct Pending
    {
        quint64 id = 0;
        RemoteCommand command;
    };

    int onRequest(lws* wsi, const QByteArray& path);
    int onBody(lws* wsi, const char* data, size_t len);
    int onBodyDone(lws* wsi);
    int onWritable(lws* wsi);
    void onClosed(lws* wsi);

    void answerRead(Connection& connection, WebRoute route);
    void answerControl(Connection& connection);
    void startEvents(Connection& connection, bool frames);
    void reply(Connection& connection, int status, const char* type, const QByteArray& body);
    void queueEvent(Connection& connection, const QByteArray& event);
    void runNext();
    void frameChanged();
    void sendFrames();
    QByteArray framePart(const QImage& picture, const QRect& area) const;
    Connection* byId(quint64 id);
    // Runs what the loop has ready, and again when its next timeout is due.
    void serviceLoop();
    // After a change made outside the loop (a reply, an event), so the loop
    // takes it up now.
    void kickLoop();

    RemoteTarget& m_target;
    std::function<QImage()> m_picture;
    WebPolicy m_policy;
    WebLimits m_limits;
    lws_context* m_context = nullptr;
    void* m_loop = nullptr; // the uv_loop_t lws runs on
    std::unique_ptr<QSocketNotifier> m_loopReady;
    QTimer m_loopTimer;
    std::unordered_map<lws*, std::unique_ptr<Connection>> m_connections;
    quint64 m_nextId = 1;
    int m_open = 0;
    std::deque<Pending> m_pending;
    bool m_running = false;
    QByteArray m_lastState;
    QRegion m_dirty;
    QTimer m_frameTimer;
};

// The live page, whole: no file is ever served.
QByteArray webPage();

} // namespace q58
