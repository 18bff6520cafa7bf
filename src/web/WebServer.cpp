/*
 * Serves the panel over HTTP with libwebsockets on a libuv loop that Qt's event loop drives, so
 * all of it runs on one thread. A request enters through dispatch, gets a Connection in onRequest
 * and is either answered, queued as a command for the target, or turned into an event stream.
 * Answers and events are only stored at first; onWritable sends them when lws reports room.
 * Changes of state and picture are queued to the open streams, the picture's at most once per
 * frame interval. Code that gives lws work from outside its callbacks must call kickLoop
 * afterwards.
 */
#include "web/WebServer.h"

#include "web/core/WebEvents.h"

#include <QBuffer>
#include <QPointer>
#include <QUrl>
#include <libwebsockets.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>
#include <uv.h>

#include <array>
#include <utility>

namespace q58 {

// One request's record, kept in m_connections under its wsi from onRequest until the answer is
// sent or the connection closes.
struct WebServer::Connection
{
    // Queued commands remember this number, not a pointer: the client may leave while its command
    // waits, and lws may use the same wsi address again.
    quint64 id = 0;
    lws* wsi = nullptr;
    QByteArray control; // the NAME of POST /api/NAME
    QByteArray query;
    QByteArray body;
    bool tokenGiven = false;
    // The answer, once there is one: the head goes out first, then the body.
    bool answered = false;
    bool headSent = false;
    int status = 200;
    QByteArray type;
    QByteArray answer;
    // An event stream: what is still to be sent.
    bool events = false;
    // Whether the stream wants picture parts beside the state lines.
    bool frames = false;
    std::deque<QByteArray> queued;
    // The sum of the sizes in queued, the LWS_PRE room in front of each event included.
    qsizetype queuedBytes = 0;
};

namespace {

constexpr int kHeadBytes = 1024;

// A missing header and an empty one both come back empty. lws needs room for a closing NUL, which
// the truncate takes off again.
QByteArray header(lws* wsi, lws_token_indexes token)
{
    const int length = lws_hdr_total_length(wsi, token);
    if (length <= 0) return {};
    QByteArray value(length + 1, '\0');
    if (lws_hdr_copy(wsi, value.data(), length + 1, token) < 0) return {};
    value.truncate(length);
    return value;
}

// lws files the path under a token of its own for each method, so the token that holds something
// names the method.
QByteArray methodOf(lws* wsi)
{
    if (lws_hdr_total_length(wsi, WSI_TOKEN_GET_URI) > 0) return "GET";
    if (lws_hdr_total_length(wsi, WSI_TOKEN_POST_URI) > 0) return "POST";
    return "OTHER";
}

// lws gives the query's items decoded; they are put back as one query
// string so the rules read them the way they read a form body.
QByteArray queryOf(lws* wsi, QByteArray& token)
{
    QByteArray query;
    std::array<char, 1024> item{};
    for (int i = 0; lws_hdr_copy_fragment(wsi, item.data(), int(item.size()), WSI_TOKEN_HTTP_URI_ARGS, i) > 0;
         ++i) {
        const QByteArray pair(item.data());
        // Splits at the first '=', so a value may hold more of them: "a=b=c" becomes key a with
        // value b=c, and is put back as "a=b%3Dc". An item without one gets an empty value.
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = pair.left(equals < 0 ? pair.size() : equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        if (key == "token") token = value;
        if (!query.isEmpty()) query += '&';
        // Encoded again because the items come decoded; a '&' or '=' inside a value would
        // otherwise read as a separator.
        query += QUrl::toPercentEncoding(QString::fromUtf8(key)) + '=' +
                 QUrl::toPercentEncoding(QString::fromUtf8(value));
    }
    return query;
}

// Leaves queryToken unset; onRequest has queryOf fill it in.
WebRequestHead headOf(lws* wsi)
{
    WebRequestHead head;
    head.method = methodOf(wsi);
    head.host = header(wsi, WSI_TOKEN_HOST);
    head.origin = header(wsi, WSI_TOKEN_ORIGIN);
    head.authorization = header(wsi, WSI_TOKEN_HTTP_AUTHORIZATION);
    const QByteArray name = QByteArray(kWebControlHeader) + ':';
    // The length is negative only when the header is absent, so one sent with an empty value still
    // counts as given. lws expects the name with its colon.
    head.controlHeader = lws_hdr_custom_length(wsi, name.constData(), int(name.size())) >= 0;
    return head;
}

// An event as it is queued: room in front for what lws puts there, made
// once and shared by every client it goes to.
QByteArray framedEvent(const QByteArray& data)
{
    QByteArray framed(LWS_PRE, '\0');
    framed += data;
    return framed;
}

// lws may write into the room in front, never into the data; clients are
// written one after another on this thread, so sharing the buffer is safe.
int writeOut(lws* wsi, const QByteArray& framed, lws_write_protocol how)
{
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(framed.constData())) + LWS_PRE;
    const size_t length = size_t(framed.size() - LWS_PRE);
    // Anything short of the full length becomes -1, which onWritable returns to lws to close the
    // connection.
    return lws_write(wsi, bytes, length, how) < int(length) ? -1 : 0;
}

// Builds the head in a local buffer, with the room lws wants in front, and sends it in the last
// call. The chain stops at the first header that does not fit, so an incomplete head is not sent
// and the caller closes the connection.
bool sendHead(lws* wsi, int status, const QByteArray& type, lws_filepos_t length)
{
    std::array<unsigned char, LWS_PRE + kHeadBytes> buffer{};
    unsigned char* start = buffer.data() + LWS_PRE;
    unsigned char* p = start;
    unsigned char* end = buffer.data() + buffer.size() - 1;
    const auto add = [&](const char* name, const char* value) {
        return lws_add_http_header_by_name(wsi, reinterpret_cast<const unsigned char*>(name),
                                           reinterpret_cast<const unsigned char*>(value), int(strlen(value)),
                                           &p, end) == 0;
    };
    return lws_add_http_common_headers(wsi, unsigned(status), type.constData(), length, &p, end) == 0 &&
           add("cache-control:", "no-store") && add("x-content-type-options:", "nosniff") &&
           add("referrer-policy:", "no-referrer") &&
           add("content-security-policy:",
               "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
               "connect-src 'self'; img-src 'self' blob: data:") &&
           lws_finalize_write_http_header(wsi, start, &p, end) == 0;
}

// RGB32 has no alpha channel, so the PNG comes out opaque.
QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The fastest deflate: a frame goes out 60 times a second, and the
    // pixels are the same at any level.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG");
    return bytes;
}

// Whether the address and port can be listened on now. lws on libuv makes
// a vhost that could not bind without saying so, and cannot be destroyed
// cleanly then, so this is asked first.
bool canListen(const QByteArray& host, int port)
{
    addrinfo hints{};
    // Numeric addresses and ports only, so no name lookup can block here. Without a host,
    // AI_PASSIVE gives the wildcard address.
    hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE | AI_NUMERICSERV;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray service = QByteArray::number(port);
    if (getaddrinfo(host.isEmpty() ? nullptr : host.constData(), service.constData(), &hints, &found) != 0)
        return false;
    bool free = false;
    const int fd = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (fd >= 0) {
        const int on = 1;
        // Lets the trial bind succeed while closed connections of an earlier run still linger on
        // the port.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        free = bind(fd, found->ai_addr, found->ai_addrlen) == 0;
        close(fd);
    }
    freeaddrinfo(found);
    return free;
}

// The callback captures nothing, as a C function pointer requires; dispatch finds the server
// through the context's user pointer. The empty entry ends the list for lws.
const lws_protocols kProtocols[] = {
    {"http",
     [](lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len) {
         return WebServer::dispatch(wsi, int(reason), in, len);
     },
     0, 0, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

} // namespace

// Opens no socket; start does that. It only wires the two timers: one gathers picture changes, the
// other wakes the libuv loop for its own timeouts.
WebServer::WebServer(RemoteTarget& target, std::function<QImage()> picture, WebPolicy policy,
                     WebLimits limits)
    : m_target(target), m_picture(std::move(picture)), m_policy(std::move(policy)), m_limits(limits)
{
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setInterval(m_limits.frameMs);
    connect(&m_frameTimer, &QTimer::timeout, this, &WebServer::sendFrames);
    connect(&m_target, &RemoteTarget::frameChanged, this, &WebServer::frameChanged);
    m_loopTimer.setSingleShot(true);
    connect(&m_loopTimer, &QTimer::timeout, this, &WebServer::serviceLoop);
}

WebServer::~WebServer()
{
    // The order matters: the notifier watches the loop's descriptor, and the context's handles
    // live on the loop, so both must go before the loop is closed and freed.
    m_loopReady.reset();
    if (m_context) lws_context_destroy(m_context);
    auto* loop = static_cast<uv_loop_t*>(m_loop);
    if (!loop) return;
    // lws lets go of its handles through the loop's close callbacks.
    for (int i = 0; i < 1000 && uv_loop_alive(loop); ++i)
        uv_run(loop, UV_RUN_NOWAIT);
    uv_loop_close(loop);
    delete loop;
}

// Runs whatever is ready without blocking, then asks libuv when it next needs to run: 0 means at
// once, a positive number is milliseconds, and -1 means no timeout is pending. Socket activity
// comes in through the notifier instead.
void WebServer::serviceLoop()
{
    auto* loop = static_cast<uv_loop_t*>(m_loop);
    uv_run(loop, UV_RUN_NOWAIT);
    const int next = uv_backend_timeout(loop);
    if (next >= 0)
        m_loopTimer.start(next);
    else
        m_loopTimer.stop();
}

// libuv passes a changed interest in a socket on to the system only while it runs, so a write
// asked for from a Qt slot would otherwise wait for some unrelated event. A timer already due is
// left alone, so many calls in a row cost one run.
void WebServer::kickLoop()
{
    if (m_loop && (!m_loopTimer.isActive() || m_loopTimer.remainingTime() > 0)) m_loopTimer.start(0);
}

// Returns nothing on success, or the text of the failure. The port is tried first, then the
// context is made on a loop of our own, and only then does Qt begin to watch that loop.
std::optional<QString> WebServer::start()
{
    // canListen accepts numeric addresses only, so the name is replaced here.
    const QByteArray iface = m_policy.address.host == QLatin1String("localhost")
                                 ? QByteArray("127.0.0.1")
                                 : m_policy.address.host.toLatin1();
    const auto unable = [this] {
        return QStringLiteral("the web server cannot listen on %1 (the port may be taken)")
            .arg(authority(m_policy.address));
    };
    if (!canListen(isWildcard(m_policy.address) ? QByteArray() : iface, m_policy.address.port))
        return unable();
    lws_set_log_level(0, nullptr);
    auto* loop = new uv_loop_t;
    uv_loop_init(loop);
    m_loop = loop;
    void* loops[] = {loop};
    lws_context_creation_info info{};
    info.port = m_policy.address.port;
    info.iface = isWildcard(m_policy.address) ? nullptr : iface.constData();
    info.protocols = kProtocols;
    info.user = this;
    info.options = LWS_SERVER_OPTION_LIBUV | LWS_SERVER_OPTION_UV_NO_SIGSEGV_SIGFPE_SPIN |
                   LWS_SERVER_OPTION_FAIL_UPON_UNABLE_TO_BIND |
                   LWS_SERVER_OPTION_DISABLE_IPV6 * !m_policy.address.host.contains(u':');
    info.foreign_loops = loops;
    info.max_http_header_data = static_cast<unsigned short>(m_limits.headerBytes);
    // One header buffer for each allowed connection, so none has to wait for another to give its
    // buffer back.
    info.max_http_header_pool = static_cast<unsigned short>(m_limits.connections);
    info.timeout_secs = unsigned(m_limits.idleSeconds);
    info.timeout_secs_ah_idle = unsigned(m_limits.idleSeconds);
    info.keepalive_timeout = m_limits.idleSeconds;
    // The extra 16 leave room for descriptors that are not clients, such as the listening socket.
    info.fd_limit_per_thread = unsigned(m_limits.connections + 16);
    info.server_string = "Q58";
    m_context = lws_create_context(&info);
    if (!m_context) return unable();
    if (port() <= 0) {
        // Taken in the moment since it was asked: this context is left as
        // it is (see canListen), a few kilobytes.
        m_context = nullptr;
        m_loop = nullptr;
        return unable();
    }
    // The loop's one descriptor is ready whenever any of its sockets is.
    m_loopReady = std::make_unique<QSocketNotifier>(uv_backend_fd(loop), QSocketNotifier::Read);
    connect(m_loopReady.get(), &QSocketNotifier::activated, this, &WebServer::serviceLoop);
    // The first run registers the listening socket with the system; until then the notifier has
    // nothing to report.
    serviceLoop();
    // Asked for any free port (the tests): the Host rule follows the one given.
    if (m_policy.address.port == 0) m_policy.address.port = port();
    return std::nullopt;
}

// "default" is the name lws gives the vhost it makes along with the context. Without a context the
// port is 0.
int WebServer::port() const
{
    lws_vhost* vhost = m_context ? lws_get_vhost_by_name(m_context, "default") : nullptr;
    return vhost ? lws_get_vhost_listen_port(vhost) : 0;
}

// Static, as lws calls it through kProtocols. A result other than 0 tells lws to close the
// connection.
int WebServer::dispatch(lws* wsi, int reason, void* in, size_t len)
{
    auto* server = static_cast<WebServer*>(lws_context_user(lws_get_context(wsi)));
    // lws can still call for a wsi whose record is gone, because onWritable erases it once the
    // answer is out. The handlers below dereference the record, so this has to be asked first.
    const auto ours = [&] { return server->m_connections.count(wsi) != 0; };
    switch (reason) {
    case LWS_CALLBACK_FILTER_NETWORK_CONNECTION:
        // Beyond the cap a connection is closed before anything is read.
        return server->m_open >= server->m_limits.connections ? 1 : 0;
    // Counts from creation to destruction, so connections that have not sent a request yet are
    // included; m_connections does not know those.
    case LWS_CALLBACK_WSI_CREATE:
        ++server->m_open;
        return 0;
    case LWS_CALLBACK_WSI_DESTROY:
        --server->m_open;
        return 0;
    case LWS_CALLBACK_HTTP:
        return server->onRequest(wsi, QByteArray(static_cast<const char*>(in), qsizetype(len)));
    case LWS_CALLBACK_HTTP_BODY:
        return ours() ? server->onBody(wsi, static_cast<const char*>(in), len) : -1;
    case LWS_CALLBACK_HTTP_BODY_COMPLETION:
        return ours() ? server->onBodyDone(wsi) : -1;
    case LWS_CALLBACK_HTTP_WRITEABLE:
        return ours() ? server->onWritable(wsi) : 0;
    case LWS_CALLBACK_CLOSED_HTTP:
    case LWS_CALLBACK_HTTP_DROP_PROTOCOL:
        server->onClosed(wsi);
        return 0;
    default:
        return lws_callback_http_dummy(wsi, lws_callback_reasons(reason), nullptr, in, len);
    }
}

// Reads what it needs from the headers, then checks access, then the route. Reads are answered
// here; a control request with a body waits for onBodyDone.
int WebServer::onRequest(lws* wsi, const QByteArray& path)
{
    auto& slot = m_connections[wsi];
    // A connection kept alive brings several requests on one wsi, and each starts with a fresh
    // record and a new id.
    slot = std::make_unique<Connection>();
    Connection& connection = *slot;
    connection.id = m_nextId++;
    connection.wsi = wsi;
    WebRequestHead head = headOf(wsi);
    // Must come before accessFault: it also puts the token from the query into the head that is
    // checked there.
    connection.query = queryOf(wsi, head.queryToken);
    if (const auto refusal = accessFault(m_policy, head)) {
        reply(connection, refusal->status, "text/plain; charset=utf-8", refusal->reason + '\n');
        return 0;
    }
    const auto route = routeOf(head.method, path);
    if (const auto* refusal = std::get_if<WebRefusal>(&route)) {
        reply(connection, refusal->status, "text/plain; charset=utf-8", refusal->reason + '\n');
        return 0;
    }
    if (std::get<WebRoute>(route) != WebRoute::Control) {
        answerRead(connection, std::get<WebRoute>(route));
        return 0;
    }
    connection.control = path.mid(qsizetype(strlen("/api/")));
    const QByteArray length = header(wsi, WSI_TOKEN_HTTP_CONTENT_LENGTH);
    // Goes by the declared length, which allows a proper 413 before any body is read; onBody
    // counts the bytes that really arrive.
    if (length.toLongLong() > m_limits.bodyBytes) {
        reply(connection, 413, "text/plain; charset=utf-8", "the body is too large\n");
        return 0;
    }
    // Without a body, lws calls nothing more for it.
    if (length.isEmpty() || length.toLongLong() == 0) answerControl(connection);
    return 0;
}

// The body comes in pieces. A total equal to the limit is still taken; one byte more closes the
// connection without an answer.
int WebServer::onBody(lws* wsi, const char* data, size_t len)
{
    Connection& connection = *m_connections[wsi];
    connection.body.append(data, qsizetype(len));
    if (connection.body.size() <= m_limits.bodyBytes) return 0;
    return -1;
}

int WebServer::onBodyDone(lws* wsi)
{
    Connection& connection = *m_connections[wsi];
    // A request refused in onRequest can still deliver its body, and must not run as a command
    // afterwards.
    if (!connection.answered) answerControl(connection);
    return 0;
}

void WebServer::answerRead(Connection& connection, WebRoute route)
{
    switch (route) {
    case WebRoute::Page:
        reply(connection, 200, "text/html; charset=utf-8", webPage());
        return;
    case WebRoute::PanelPng:
        reply(connection, 200, "image/png", png(m_picture()));
        return;
    case WebRoute::State:
        reply(connection, 200, "application/json", stateLine(m_target.state()));
        return;
    case WebRoute::ObsText:
        reply(connection, 200, "text/plain; charset=utf-8", obsText(m_target.state()));
        return;
    case WebRoute::Events:
        startEvents(connection, connection.query.contains("frames=1"));
        return;
    // onRequest sends control requests to answerControl, so they do not get here.
    case WebRoute::Control:
        return;
    }
}

// Checks the request and queues its command. The command is worked out from the state at this
// moment, not from the state when its turn comes.
void WebServer::answerControl(Connection& connection)
{
    const auto command =
        controlCommand(connection.control, connection.query, connection.body, m_target.state());
    if (const auto* refusal = std::get_if<WebRefusal>(&command)) {
        reply(connection, refusal->status, "text/plain; charset=utf-8", refusal->reason + '\n');
        return;
    }
    // The command being run has already left the queue, so it does not count towards the limit.
    if (int(m_pending.size()) >= m_limits.queuedCommands) {
        reply(connection, 503, "text/plain; charset=utf-8", "too many control requests wait\n");
        return;
    }
    connection.answered = true; // by the command, when it has run
    m_pending.push_back({connection.id, std::get<RemoteCommand>(command)});
    // While a command runs, its completion schedules the next. Several requests may each schedule
    // a call before the first one starts; runNext returns at once from those with nothing to do.
    if (!m_running) QTimer::singleShot(0, this, &WebServer::runNext);
}

// One command at a time, from the event loop, never inside another's run.
void WebServer::runNext()
{
    if (m_running || m_pending.empty()) return;
    const Pending pending = m_pending.front();
    m_pending.pop_front();
    m_running = true;
    // The target may finish after the server is gone, or call back more than once. The guarded
    // pointer covers the first case, the shared flag the second.
    QPointer<WebServer> self(this);
    auto answered = std::make_shared<bool>(false);
    m_target.run(pending.command, [self, answered, id = pending.id](const std::optional<QString>& refusal) {
        if (!self || std::exchange(*answered, true)) return;
        if (Connection* connection = self->byId(id)) {
            // Set when the command was queued; reply does nothing while it is true, so it is taken
            // back first.
            connection->answered = false;
            if (refusal)
                self->reply(*connection, 409, "text/plain; charset=utf-8", refusal->toUtf8() + '\n');
            else
                self->reply(*connection, 200, "application/json", stateLine(self->m_target.state()));
        }
        // Done even when the client has left, or the queue would stand still. It moves on only
        // through this callback, so the target has to call it for every command.
        self->m_running = false;
        // Goes through the event loop, so commands that finish at once do not nest ever deeper.
        QTimer::singleShot(0, self, &WebServer::runNext);
    });
}

// A plain search, since the map is keyed by wsi. Null means the client has left; its command has
// run all the same and only the answer is dropped.
WebServer::Connection* WebServer::byId(quint64 id)
{
    for (auto& [wsi, connection] : m_connections)
        if (connection->id == id) return connection.get();
    return nullptr;
}

// Stores the answer and asks for a writable callback, because lws wants writes made from there.
// The first answer wins; later ones are ignored.
void WebServer::reply(Connection& connection, int status, const char* type, const QByteArray& body)
{
    if (connection.answered) return;
    connection.answered = true;
    connection.status = status;
    connection.type = type;
    connection.answer = body;
    lws_callback_on_writable(connection.wsi);
    kickLoop();
}

// Marks the record as answered with no body, which lets onWritable send the head and keeps reply
// from adding anything. The full state, and the full picture if wanted, go first, so that later
// changes have something to build on.
void WebServer::startEvents(Connection& connection, bool frames)
{
    connection.events = true;
    connection.frames = frames;
    connection.answered = true;
    connection.status = 200;
    connection.type = "text/event-stream";
    queueEvent(connection, framedEvent(serverEvent("state", stateLine(m_target.state()))));
    if (frames) {
        const QImage picture = m_picture();
        queueEvent(connection, framePart(picture, picture.rect()));
    }
}

void WebServer::queueEvent(Connection& connection, const QByteArray& event)
{
    // Taken framed (framedEvent), so many clients share one buffer.
    connection.queued.push_back(event);
    connection.queuedBytes += event.size();
    // A client that does not read is let go, not followed without end.
    if (connection.queuedBytes > m_limits.eventBytes) {
        // queuedBytes stays over the limit on purpose of the close below: an event queued before
        // it takes effect is dropped here as well.
        connection.queued.clear();
        // Closes later, from the loop. Closing at once would erase the record through onClosed
        // while frameChanged or sendFrames is still walking over the connections.
        lws_set_timeout(connection.wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
        kickLoop();
        return;
    }
    lws_callback_on_writable(connection.wsi);
    kickLoop();
}

// Writes one thing per callback, the head first, then the body or a single event, and asks for
// another callback while more is left.
int WebServer::onWritable(lws* wsi)
{
    Connection& connection = *m_connections[wsi];
    if (!connection.answered) return 0;
    if (!connection.headSent) {
        connection.headSent = true;
        // This special length makes lws leave out content-length, as a stream has no known end.
        const lws_filepos_t length =
            connection.events ? LWS_ILLEGAL_HTTP_CONTENT_LEN : lws_filepos_t(connection.answer.size());
        if (!sendHead(wsi, connection.status, connection.type, length)) return -1;
        // Takes the stream off the usual timeouts, so a quiet one stays open.
        if (connection.events) lws_http_mark_sse(wsi);
        lws_callback_on_writable(wsi);
        return 0;
    }
    if (connection.events) {
        // Nothing to send keeps the stream open; queueEvent asks for the next callback.
        if (connection.queued.empty()) return 0;
        const QByteArray event = std::move(connection.queued.front());
        connection.queued.pop_front();
        connection.queuedBytes -= event.size();
        if (writeOut(wsi, event, LWS_WRITE_HTTP) < 0) return -1;
        if (!connection.queued.empty()) lws_callback_on_writable(wsi);
        return 0;
    }
    if (writeOut(wsi, framedEvent(connection.answer), LWS_WRITE_HTTP_FINAL) < 0) return -1;
    // Erased before lws is told, as the connection may go on to its next request, which needs a
    // record of its own. The reference above must not be used from here on.
    m_connections.erase(wsi);
    return lws_http_transaction_completed(wsi) ? -1 : 0;
}

// Erasing an absent key does nothing, so a close after a finished answer is harmless.
void WebServer::onClosed(lws* wsi)
{
    m_connections.erase(wsi);
}

// Compares the finished text, so a new frame that leaves the state line as it was sends nothing.
// The last line is kept even with no stream open; a new stream gets the current state in
// startEvents.
void WebServer::frameChanged()
{
    const QByteArray line = stateLine(m_target.state());
    if (line == m_lastState) return;
    m_lastState = line;
    const QByteArray event = framedEvent(serverEvent("state", line));
    for (auto& [wsi, connection] : m_connections)
        if (connection->events) queueEvent(*connection, event);
}

void WebServer::pictureChanged(const QRect& area)
{
    m_dirty += area;
    // A running timer is not restarted: under steady changes that would put the sending off again
    // and again.
    if (!m_frameTimer.isActive()) m_frameTimer.start();
}

// Sends the area's corner along with its PNG, which is where the page draws it.
QByteArray WebServer::framePart(const QImage& picture, const QRect& area) const
{
    return framedEvent(serverEvent("frame", frameData(area.topLeft(), png(picture.copy(area)))));
}

void WebServer::sendFrames()
{
    // Empties the gathered area, so changes from now on belong to the next round. With nobody
    // watching it is simply dropped, because a new stream starts with the whole picture.
    const QRegion dirty = std::exchange(m_dirty, QRegion());
    std::vector<Connection*> watching;
    for (auto& [wsi, connection] : m_connections)
        if (connection->frames) watching.push_back(connection.get());
    if (watching.empty()) return;
    // Taken once, so all parts of this round show the same moment.
    const QImage picture = m_picture();
    // A few rectangles each, or their bounds when they are many.
    std::vector<QRect> parts(dirty.begin(), dirty.end());
    if (parts.size() > 8) parts = {dirty.boundingRect()};
    for (const QRect& area : parts) {
        // Clipped to the picture and encoded once, then shared by all the streams.
        const QByteArray event = framePart(picture, area & picture.rect());
        for (Connection* connection : watching)
            queueEvent(*connection, event);
    }
}

} // namespace q58
