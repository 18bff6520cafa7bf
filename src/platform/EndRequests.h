#pragma once
// Requests from outside to end the run: SIGTERM, SIGINT and SIGHUP (a
// logout, a terminal closed, a service stopped). The signal handler only
// writes a byte to a pipe; a socket notifier reads it on the event loop's
// thread, where the request is handled like any other event.
#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace q58 {

class EndRequests final : public QObject
{
public:
    // Installs the handlers at once, so a request that comes early is held
    // rather than ending the process on the spot. One object at a time.
    EndRequests();
    ~EndRequests() override;

    // From now on a request (or one held since the handlers went in) calls
    // onRequest once. A second signal while it runs ends the process as
    // the signal normally does.
    void handle(std::function<void()> onRequest);

private:
    void readPipe();

    int m_read = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_onRequest;
    bool m_handled = false;
};

} // namespace q58
