// The route editor: makes and mends fare data files.
#include "editor/EditorWindow.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    // Has to exist before the window, as Qt widgets cannot be created without it.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("q58-route-editor"));
    q58::installFontSubstitutes();
    q58::editor::EditorWindow window;
    const QStringList args = QApplication::arguments();
    // args[0] is the program, so the first path is args[1]; later arguments are ignored.
    if (args.size() > 1) window.openFile(args[1]);
    window.show();
    return app.exec();
}
