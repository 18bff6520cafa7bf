#include "app/Application.h"

#include "app/AppWindows.h"
#include "app/HotkeyWiring.h"
#include "panel/FarePanel.h"
#include "panel/FarePanelMenu.h"
#include "platform/Allocator.h"
#include "platform/EndRequests.h"
#include "platform/Fonts.h"
#include "platform/SupportDialogs.h"
#include "platform/UnattendedModal.h"
#include "settings/HotkeyStore.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>

namespace q58 {
namespace {

// Milliseconds since the kernel started this process (library loading
// included), from its start time against the boot clock; -1 when unknown.
double msSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // Fields after the name start at 3 (state); the start time is field 22.
    for (int i = 3; i < 22; ++i)
        fields >> field;
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    return nowMs - double(startTicks) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

// For the start-up measurement: at the first paint of anything in the fare
// panel's window, reports the time taken on stderr and ends the run, with
// nothing saved and nothing asked: at once, or lingerMs later so that the
// peak memory includes the work started after the first paint.
class FirstPaintExit final : public QObject
{
public:
    FirstPaintExit(QWidget& panel, int lingerMs) : m_panel(panel), m_lingerMs(lingerMs)
    {
        qApp->installEventFilter(this);
    }
    // The exit already ran: it came before the event loop did.
    bool ended() const { return m_ended; }
    // The run ends at the first paint, which has been.
    bool ending() const { return m_painted && m_lingerMs == 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_painted || event->type() != QEvent::Paint) return false;
        const auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != &m_panel) return false;
        m_painted = true;
        std::fprintf(stderr, "first-paint-ms %.1f\n", msSinceProcessStart());
        std::fflush(stderr);
        qApp->removeEventFilter(this);
        // Leaves the event loop once it runs; a paint during start-up itself
        // is caught after it.
        QTimer::singleShot(m_lingerMs, qApp, [this] {
            m_ended = true;
            QCoreApplication::exit(0);
        });
        return false;
    }

private:
    QWidget& m_panel;
    const int m_lingerMs;
    bool m_painted = false;
    bool m_ended = false;
};

// Runs work once the fare panel's window has painted for the first time:
// what the first frame does not need waits until it is on the screen.
class AfterFirstPaint final : public QObject
{
public:
    AfterFirstPaint(QWidget& panel, std::function<void()> work) : m_panel(panel), m_work(std::move(work))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_work || event->type() != QEvent::Paint) return false;
        const auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != &m_panel) return false;
        qApp->removeEventFilter(this);
        // After the paint, not inside it.
        QTimer::singleShot(0, this, std::exchange(m_work, {}));
        return false;
    }

private:
    QWidget& m_panel;
    std::function<void()> m_work;
};

// Q58_EXIT_AFTER_FIRST_PAINT: "1" ends the run at the first paint,
// "after:N" N milliseconds after it; -1 for a normal run.
int exitAfterFirstPaintMs()
{
    const QString value = qEnvironmentVariable("Q58_EXIT_AFTER_FIRST_PAINT");
    if (value == QLatin1String("1")) return 0;
    if (!value.startsWith(QLatin1String("after:"))) return -1;
    bool ok = false;
    const int ms = value.mid(6).toInt(&ok);
    return ok && ms >= 0 ? ms : -1;
}

} // namespace

void prepareEnvironment()
{
    tuneAllocator();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

int runApplication(QApplication& app, const std::function<void(AppWindows&)>& started)
{
    installFontSubstitutes();
    // Only the control panel's close request ends the run.
    app.setQuitOnLastWindowClosed(false);

    // A signal during start-up waits until the settings are loaded.
    EndRequests endRequests;
    // Made here, in their order, and gone at the end of the run while the
    // application still exists.
    AppWindows windows;
    bool operatorQuit = false;
    windows.setEndProcess([&operatorQuit] {
        operatorQuit = true;
        QCoreApplication::exit(0);
    });

    FarePanel& panel = windows.farePanel();
    std::unique_ptr<FirstPaintExit> measuring;
    if (const int linger = exitAfterFirstPaintMs(); linger >= 0)
        measuring = std::make_unique<FirstPaintExit>(panel, linger);
    // What the panel's first frame does not wait for: the control panel made
    // and shown, the keys, and Qt's own buttons and menus in Japanese (a
    // message box or dialog before then installs them itself). A run
    // measured to its first paint ends there.
    std::unique_ptr<Hotkeys> hotkeys;
    const AfterFirstPaint deferred(panel, [&windows, &hotkeys, &measuring] {
        if (measuring && measuring->ending()) return;
        windows.showControlPanel();
        hotkeys = startHotkeys(windows);
        installQtTranslations();
    });

    windows.showFarePanel();
    attachPanelZoom(panel, preferencesFilePath());
    if (started) started(windows);

    // Ended from outside, nobody is there to answer the quit question: the
    // event loops are left (a modal dialog's too), and once everything has
    // unwound the run ends as a quit with Yes does.
    endRequests.handle([] { QCoreApplication::exit(0); });
    // The session manager asks for the data before the session ends.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &panel, [&windows](QSessionManager&) {
        const UnattendedModal unattended;
        windows.saveSettings();
    });

    const int code = measuring && measuring->ended() ? 0 : app.exec();
    windows.setEndProcess([] {}); // the event loop is over already
    if (!operatorQuit && !measuring) {
        const UnattendedModal unattended;
        windows.quit();
    }
    hotkeys.reset();
    return code;
}

} // namespace q58
