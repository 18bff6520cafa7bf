#pragma once
// One offscreen screen of a given size, whatever the environment says: for
// a test's main, before the QApplication is made. dir holds the platform's
// screen file and must outlive the application.
#include <QFile>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace q58::test {

[[nodiscard]] inline bool useOneOffscreenScreen(QSize size, const QTemporaryDir& dir)
{
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) return false;
    const QByteArray text =
        QStringLiteral(R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": %1, )"
                       R"("height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
            .arg(size.width())
            .arg(size.height())
            .toUtf8();
    if (file.write(text) != text.size() || !file.flush()) return false;
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    return true;
}

} // namespace q58::test
