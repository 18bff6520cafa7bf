#include "app/AppWindows.h"
#include "app/Application.h"
#include "app/RemotePanel.h"
#include "app/WebFront.h"
#include "remote/RemoteService.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    q58::prepareEnvironment();
    QApplication app(argc, argv);
    // One emulator per session, decided before any window is made: a second
    // start brings the first one's windows to the front instead.
    q58::RemoteService remote;
    if (remote.claim() == q58::RemoteService::Claim::AnotherRunning) {
        if (!q58::RemoteService::raiseRunning())
            std::fputs("Q58 already runs in this session, but does not answer\n", stderr);
        return 0;
    }
    return q58::runApplication(app, [&remote, &app](q58::AppWindows& windows) {
        auto* target = new q58::RemotePanel(windows.controlPanel(), windows.farePanel());
        remote.setTarget(target);
        q58::startWebFront(app.arguments(), windows, *target);
    });
}
