#include "remote/BusProbe.h"

#include "remote/core/BusAddress.h"

#include <QDeadlineTimer>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace q58 {
namespace {

class Socket
{
public:
    Socket() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    const int m_fd;
};

// Waits for fd to be ready for events, at most until deadline.
bool ready(int fd, short events, const QDeadlineTimer& deadline)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, int(deadline.remainingTime()));
        if (r > 0) return true;
        if (r == 0 || errno != EINTR) return false;
    }
}

enum class Outcome { Answered, Silent, Nothing };

Outcome greet(const BusSocket& target, const QDeadlineTimer& deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte for the path's NUL, or the abstract name's leading one.
    if (target.name.size() + 1 > qsizetype(sizeof address.sun_path)) return Outcome::Nothing;
    const qsizetype offset = target.abstract ? 1 : 0;
    std::memcpy(address.sun_path + offset, target.name.constData(), std::size_t(target.name.size()));
    const auto length =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + target.name.size() + (target.abstract ? 0 : 1));
    const Socket socket;
    if (socket.fd() < 0) return Outcome::Nothing;
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        // A listener with a full queue of connections takes none: as good as silent.
        if (errno == EAGAIN) return Outcome::Silent;
        if (errno != EINPROGRESS || !ready(socket.fd(), POLLOUT, deadline)) return Outcome::Nothing;
    }
    // The greeting of every client: a NUL byte, then the first line of the
    // authentication. Any line back means the bus is there and answering.
    const QByteArray uid = QByteArray::number(uint(::getuid())).toHex();
    const QByteArray hello = QByteArray(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n";
    if (::send(socket.fd(), hello.constData(), std::size_t(hello.size()), MSG_NOSIGNAL) != hello.size())
        return Outcome::Nothing;
    if (!ready(socket.fd(), POLLIN, deadline)) return Outcome::Silent;
    char answer[64];
    return ::recv(socket.fd(), answer, sizeof answer, 0) > 0 ? Outcome::Answered : Outcome::Nothing;
}

} // namespace

QString sessionBusAddress()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty()) return address;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString bus = runtime + QStringLiteral("/bus");
    if (!runtime.isEmpty() && QFileInfo::exists(bus)) return QStringLiteral("unix:path=") + bus;
    return {};
}

BusAnswer probeBus(const QString& address, int timeoutMs)
{
    if (address.isEmpty()) return BusAnswer::Unknown;
    const BusSockets found = busSockets(address);
    const QDeadlineTimer deadline(timeoutMs);
    // A client stays with the first socket it connects to, answering or not.
    for (const BusSocket& socket : found.sockets) {
        const Outcome outcome = greet(socket, deadline);
        if (outcome == Outcome::Answered) return BusAnswer::Answers;
        if (outcome == Outcome::Silent) return BusAnswer::Silent;
    }
    return found.others ? BusAnswer::Unknown : BusAnswer::Absent;
}

} // namespace q58
