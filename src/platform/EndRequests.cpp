#include "platform/EndRequests.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace q58 {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end, for the handler: a signal handler can reach nothing else.
volatile sig_atomic_t g_writeEnd = -1;

void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    if (g_writeEnd >= 0) (void)!::write(g_writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

EndRequests::EndRequests()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    m_read = fds[0];
    g_writeEnd = fds[1];
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Once caught, the next one acts as usual: a run stuck while ending can
    // still be stopped.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

EndRequests::~EndRequests()
{
    for (const int s : kSignals)
        ::signal(s, SIG_DFL);
    m_notifier.reset();
    if (g_writeEnd >= 0) ::close(g_writeEnd);
    g_writeEnd = -1;
    if (m_read >= 0) ::close(m_read);
}

void EndRequests::handle(std::function<void()> onRequest)
{
    if (m_read < 0) return;
    m_onRequest = std::move(onRequest);
    m_notifier = std::make_unique<QSocketNotifier>(m_read, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &EndRequests::readPipe);
}

void EndRequests::readPipe()
{
    char bytes[16];
    while (::read(m_read, bytes, sizeof bytes) > 0) {
    }
    if (m_handled || !m_onRequest) return;
    m_handled = true;
    m_onRequest();
}

} // namespace q58
