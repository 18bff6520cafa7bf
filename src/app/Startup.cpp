#include "app/Startup.h"

#include "app/ControlPanel.h"
#include "app/ModelDefaults.h"
#include "app/SettingsTransfer.h"
#include "app/Windows.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "sound/AnnouncementTape.h"
#include "sound/SoundCues.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace q58 {
namespace {

std::function<void()> g_endProcess;

// The window manager reports a new window's frame only once it has mapped
// it; placing by the outer corner needs that frame. Bounded, so a missing
// window manager costs at most a moment.
void waitForFrame(QWidget& window)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        const QWindow* handle = window.windowHandle();
        if (handle && handle->isExposed()) return;
    }
}

QRect screenArea(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void Form1_Load()
{
    ClearFareDigits();
    ApplyModelDefaults();

    ControlPanel& ctl = win::controlPanel();
    ctl.show();
    ctl.raise();

    FarePanel& panel = win::farePanel();
    panel.move(0, 0);

    // Outer bottom-right corner on the screen's bottom-right corner; move()
    // of a window places its frame.
    waitForFrame(ctl);
    const QRect area = screenArea(ctl);
    const QSize outer = ctl.frameGeometry().size();
    ctl.move(area.right() + 1 - outer.width(), area.bottom() + 1 - outer.height());

    panel.applyRoundShape();
    panel.update();

    // Stored window places, control panel values and options override the
    // defaults just applied.
    LoadIniInfo();

    panel.show();
}

void QuitApplication()
{
    win::farePanel().stopName->setStopName(QString());
    CloseAllSounds();
    ReleaseSpeech();
    SaveIniInfo();
    if (g_endProcess)
        g_endProcess();
    else
        QCoreApplication::exit(0);
}

void setEndProcess(std::function<void()> end)
{
    g_endProcess = std::move(end);
}

} // namespace q58
