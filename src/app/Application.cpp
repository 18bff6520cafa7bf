#include "app/Application.h"

#include "app/Startup.h"
#include "app/Windows.h"
#include "platform/Fonts.h"

#include <QApplication>

namespace q58 {

void prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

int runApplication(QApplication& app)
{
    installFontSubstitutes();
    // Only the control panel's close request ends the run.
    app.setQuitOnLastWindowClosed(false);
    win::Form1();
    Form1_Load();
    const int code = app.exec();
    // The windows go while the application still exists.
    win::destroyAll();
    return code;
}

} // namespace q58
