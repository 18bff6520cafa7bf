/*
 * Listens on a Unix socket path without accepting, so a client connects and then hears nothing.
 */
#pragma once
#include <QByteArray>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A socket that takes connections (the kernel queues them) and never reads.
class MuteSocket
{
public:
    explicit MuteSocket(const QByteArray& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The zeroed address and the byte left over keep the path terminated; a longer path is
        // cut, so keep it short.
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        m_listening = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      ::listen(m_fd, 8) == 0;
    }
    ~MuteSocket()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    MuteSocket(const MuteSocket&) = delete;
    MuteSocket& operator=(const MuteSocket&) = delete;
    bool listening() const { return m_listening; }

private:
    const int m_fd;
    bool m_listening = false;
};
