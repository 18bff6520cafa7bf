#include "app/Application.h"

#include "platform/Fonts.h"

#include <QApplication>
#include <QWidget>

namespace q58 {

void prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

int runApplication(QApplication& app)
{
    installFontSubstitutes();
    app.setQuitOnLastWindowClosed(false);
    QWidget w;
    w.resize(711, 344);
    w.show();
    return app.exec();
}

} // namespace q58
