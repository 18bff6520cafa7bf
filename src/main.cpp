#include "app/AppWindows.h"
#include "app/Application.h"
#include "app/ControlPanel.h"
#include "app/FollowFront.h"
#include "app/RemotePanel.h"
#include "app/WebFront.h"
#include "platform/InstanceLock.h"
#include "platform/Modal.h"
#include "remote/BusProbe.h"
#include "remote/RemoteService.h"
#include "settings/IniPath.h"

#include <QApplication>
#include <cstdio>

namespace {

// Long enough for a busy bus to greet, short enough that a dead one only
// delays the windows.
constexpr int kBusProbeMs = 1500;

void say(const char* text)
{
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
}

// Another run holds the settings file: it comes to the front, or the user
// learns why nothing else happens.
int anotherRuns(const q58::InstanceLock& lock, bool bus)
{
    if (bus && q58::RemoteService::raiseRunning()) return 0;
    q58::MessageRequest box;
    box.text = QStringLiteral("Q58 already runs in this session, but does not answer");
    box.icon = q58::MsgIcon::Exclamation;
    box.details = (bus ? QStringLiteral("It did not answer on the session bus.")
                       : QStringLiteral("There is no session bus to ask it to come to the front.")) +
                  QStringLiteral("\nIts lock: %1 (process %2)").arg(lock.path()).arg(lock.holder());
    say(qPrintable(box.text));
    q58::modal().message(nullptr, box);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    q58::prepareEnvironment();
    // Qt's connection to the bus would wait without end on one that does not
    // answer, and not only ours: the windows' accessibility bridge connects
    // too. A silent bus is therefore hidden from the whole process.
    const q58::BusAnswer bus = q58::probeSessionBus(kBusProbeMs);
    if (bus == q58::BusAnswer::Silent) qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QApplication app(argc, argv);
    // One emulator per settings file, decided before any window is made,
    // whether or not there is a session bus; a second start brings the first
    // one's windows to the front instead.
    const q58::InstanceLock lock(q58::iniFilePath());
    if (lock.state() == q58::InstanceLock::State::Unavailable)
        say("Q58: no lock file could be made in the run-time folder; another run may use the same settings");
    const bool busUsable = bus == q58::BusAnswer::Answers || bus == q58::BusAnswer::Unknown;
    if (lock.state() == q58::InstanceLock::State::HeldByAnother) return anotherRuns(lock, busUsable);

    q58::RemoteService remote(busUsable ? QDBusConnection::sessionBus() : QDBusConnection(QString()));
    switch (remote.claim()) {
    case q58::RemoteService::Claim::Claimed:
        break;
    case q58::RemoteService::Claim::NoBus:
        if (bus != q58::BusAnswer::Silent) break;
        [[fallthrough]];
    case q58::RemoteService::Claim::NoAnswer:
        say("Q58: the session bus does not answer; running without the remote");
        break;
    case q58::RemoteService::Claim::AnotherRunning:
        // An emulator with settings of its own answers for this session.
        if (q58::RemoteService::raiseRunning()) return 0;
        // Not an emulator that answers, and none holds these settings: this
        // run goes ahead, only not on the bus.
        say("Q58: another program holds the remote's name on the session bus and does not answer; "
            "running without the remote");
        break;
    }
    return q58::runApplication(app, [&remote, &app](q58::AppWindows& windows) {
        // The control panel is made after the fare panel's first frame; the
        // remote answers from the start.
        auto* target = new q58::RemotePanel(windows.trip(), windows.farePanel(), [&windows]() -> QWidget* {
            return windows.hasControlPanel() ? &windows.controlPanel() : nullptr;
        });
        remote.setTarget(target);
        q58::startWebFront(app.arguments(), windows, *target);
        new q58::FollowFront(app.arguments(), windows, *target);
    });
}
